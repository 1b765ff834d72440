#pragma once
// The splash "Splash", the scene the app opens with: the maker's root object, the sound player
// and the wallet (all three kept for the whole run), the title card, and the splash and
// first-launch scripts. Three seconds of game time later it goes on to the menus (or, on an
// install's first start, to the opening cut scene first).
#include "engine/core/scene.h"

namespace rescue::scenes {

inline constexpr const char* kSplashScene = "Splash";

void BuildSplashScene(engine::Scene& scene);

}  // namespace rescue::scenes
