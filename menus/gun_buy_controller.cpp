/*
 * Stores which of two weapons is chosen and swaps that weapon's buy object for its selected
 * object. The buy methods write the choice, and Start reads it back to restore the same look.
 */
#include "menus/gun_buy_controller.h"

#include "engine/settings/stored_change.h"
#include "engine/settings/prefs.h"
#include "game/state/pref_keys.h"
#include "menus/menu_steps.h"
#include "menus/ui_controller.h"

namespace rescue {

namespace {
constexpr const char* kOwner = "GunBuy_Controller";
}

void GunBuy_Controller::Start() {
  // Either weapon chosen earlier shows as chosen again.
  switch (engine::Prefs::GetInt(keys::kBuyGunNo, 0)) {
    case 1:
      menu::Show(buyGun_1.Get(), false, kOwner, "buyGun_1");
      menu::Show(selectedGun_1.Get(), true, kOwner, "selectedGun_1");
      break;
    case 2:
      menu::Show(buyGun_2.Get(), false, kOwner, "buyGun_2");
      menu::Show(selectedGun_2.Get(), true, kOwner, "selectedGun_2");
      break;
    // With 0, the fallback for no stored choice, or an unknown number, the scene's own look stays.
    default:
      break;
  }
}

void GunBuy_Controller::BuyGUN_1() {
  // A named local, so it lives until the method returns and spans the write below. Checking
  // Began() first means a refused change alters neither the stored choice nor the buttons.
  const engine::StoredChange change("purchase of gun 1");
  if (!change.Began()) {
    UI_Controller::ShowNotStored();
    return;
  }
  engine::Prefs::SetInt(keys::kBuyGunNo, 1);
  menu::Show(buyGun_1.Get(), false, kOwner, "buyGun_1");
  menu::Show(selectedGun_1.Get(), true, kOwner, "selectedGun_1");
}

void GunBuy_Controller::BuyGUN_2() {
  const engine::StoredChange change("purchase of gun 2");
  if (!change.Began()) {
    UI_Controller::ShowNotStored();
    return;
  }
  engine::Prefs::SetInt(keys::kBuyGunNo, 2);
  menu::Show(buyGun_2.Get(), false, kOwner, "buyGun_2");
  menu::Show(selectedGun_2.Get(), true, kOwner, "selectedGun_2");
}

}  // namespace rescue
