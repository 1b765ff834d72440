#include "game/game_start_up_script.h"

namespace rescue {

void GameStartUpScript::Awake() {}

}  // namespace rescue
