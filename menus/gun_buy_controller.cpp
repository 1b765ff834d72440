#include "menus/gun_buy_controller.h"

namespace rescue {

void GunBuy_Controller::Start() {}
void GunBuy_Controller::BuyGUN_1() {}
void GunBuy_Controller::BuyGUN_2() {}

}  // namespace rescue
