#pragma once
// "KavoDemo": the maker's package on its own, for a person to try each operation: the package's
// root object, the demo panel of every ads and analytics operation (`KavoAllPluginsDemo`), the
// analytics demo (`KavoAnalyticsDemo`) and the native alert demo (`KavoNativePopup_Example`).
// Reached with `--scene KavoDemo`; the game never loads it.
#include "engine/core/scene.h"

namespace rescue::scenes {

inline constexpr const char* kKavoDemoScene = "KavoDemo";

void BuildKavoDemoScene(engine::Scene& scene);

}  // namespace rescue::scenes
