#pragma once
// The gameplay scene "Env": the city, the people, the panels, the level set-up with the 15 + 5
// level objects of both modes (from the level table), traffic, the mini-map and the autopilot
// with its panel helper.
#include "engine/core/scene.h"

namespace rescue::scenes {

inline constexpr const char* kEnvScene = "Env";

// Traffic the scene keeps on the roads.
inline constexpr int kTrafficCars = 32;

void BuildEnvScene(engine::Scene& scene);

}  // namespace rescue::scenes
