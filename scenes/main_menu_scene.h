#pragma once
// The main-menu scene "MainMenu": the main menu with its controller, the mode selection, the two
// vehicle screens, the level selection with both grids, the character and weapon shop, settings,
// the exit confirmation, the awarded dialogue, the loading overlay and the frame-rate meters; the
// wallet and its canvas when the app did not bring them from the splash. Escape presses the back
// or close button on screen.
#include "engine/core/scene.h"

namespace rescue::scenes {

inline constexpr const char* kMainMenuScene = "MainMenu";

void BuildMainMenuScene(engine::Scene& scene);

}  // namespace rescue::scenes
