#pragma once
// The level-selection screen of the main menu. It also holds the selected level, which the
// gameplay scene reads whether or not this screen was ever shown.
#include "engine/core/component.h"

namespace rescue {

class LevelController : public engine::Component {
 public:
  // Level to play within the selected mode, counting from 1; 0 means none chosen yet.
  // Process-wide and never stored: it keeps its value across scene loads.
  static int SelectedLevel;
};

}  // namespace rescue
