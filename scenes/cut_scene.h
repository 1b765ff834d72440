#pragma once
// The opening cut scene "CutScene": a few seconds of an ambulance arriving at an accident before
// the main menu, shown once per install.
#include "engine/core/scene.h"

namespace rescue::scenes {

inline constexpr const char* kCutScene = "CutScene";

void BuildCutScene(engine::Scene& scene);

}  // namespace rescue::scenes
