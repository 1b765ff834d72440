/*
 * Passes one amount on to the menu screens that currently exist. The vehicle screens are reached
 * through the main menu, so without it they are skipped, while the level selection is still told.
 */
#include "wallet/menu_cash_fanout.h"

#include "menus/level_controller.h"
#include "menus/ui_controller.h"
#include "menus/vehicle_manager.h"

namespace rescue {

void CountMenuScreensUp(int num) {
  if (UI_Controller* menu = UI_Controller::instance.Get()) {
    menu->Update_Cash(num);
    for (const engine::Ref<VehicleManager>& screen : menu->vehicleManager)
      if (VehicleManager* vehicles = screen.Get(); vehicles && vehicles->gameObject().activeInHierarchy())
        vehicles->Update_Cash(num);
  }
  if (LevelController* levels = LevelController::instance.Get()) levels->Update_Cash(num);
}

}  // namespace rescue
