#include "menus/player_materiall_handler.h"

namespace rescue {

void PlayerMateriallHandler::Start() {}

}  // namespace rescue
