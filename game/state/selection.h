#pragma once
// The level the menus chose for the gameplay scene to play. It sits below the game, the menus and
// the wallet so that the mission reads it without knowing the level-selection screen, which
// gives it its own name, `LevelController::SelectedLevel`. The mode beside it is
// `Constant::SelectedMode` (game/state/constant.h).

namespace rescue {

struct Selection {
  // Level to play within the selected mode, counting from 1; 0 means none chosen yet.
  // Process-wide and never stored: it keeps its value across scene loads. Constant-initialised,
  // so it holds 0 before any code of the process runs.
  static inline int SelectedLevel = 0;
};

}  // namespace rescue
