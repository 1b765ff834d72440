#include "menus/player_material_handler.h"

namespace rescue {

void Player_Material_Handler::Start() {}
void Player_Material_Handler::Change_Ambulance_Texture(int) {}
void Player_Material_Handler::Change_Helicopter_Texture(int) {}

}  // namespace rescue
