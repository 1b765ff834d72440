#include "menus/level_controller.h"

namespace rescue {

// Constant-initialised, so it holds 0 before any code of the process runs.
int LevelController::SelectedLevel = 0;

}  // namespace rescue
