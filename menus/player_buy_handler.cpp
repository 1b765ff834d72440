/*
 * Sells and selects characters against the stored settings and shows the result on the shop's
 * controls. Start draws ownership first and the selection after it, so SelectedPlayerNo_ has the
 * last word on the select controls. A cash purchase runs through BuyWithCash, which checks and
 * stores the payment before it changes a buy or select control. Characters count from 1 in the
 * controls and purchase keys but from 0 in the stored selection, so selection 2 is character 3.
 */
#include "menus/player_buy_handler.h"

#include <string>

#include "engine/app/log.h"
#include "engine/settings/prefs.h"
#include "engine/settings/stored_change.h"
#include "game/sound_controller.h"
#include "game/state/pref_keys.h"
#include "menus/menu_steps.h"
#include "menus/ui_controller.h"

namespace rescue {

namespace {

using engine::Prefs;
constexpr const char* kOwner = "PlayerBuyHandler";

// A negative price would credit the player instead of charging.
constexpr bool PricesAreCharges() {
  for (int price : PlayerBuyHandler::kPrices)
    if (price < 0) return false;
  return true;
}
// Checked while compiling, so a negative price stops the build; 0 passes, as character 1 needs.
static_assert(PricesAreCharges());

// The stored value has to equal the character's own number: 3 under character 3's key means owned,
// 1 there does not. A missing key reads as 0, which matches no character because they count from
// 1.
bool Owns(int n) { return Prefs::GetInt(keys::BuyPlayerKey(n), 0) == n; }

}  // namespace

void PlayerBuyHandler::Start() {
  soundController = SoundController::Find();
  ui_controler = UI_Controller::instance.Get();

  // SelectedPlayerNo_ turns a negative selection away, so in that case only this branch lights
  // character 1's marker. A missing setting reads as 0 and gets the same markers from both.
  if (Prefs::GetInt(keys::kSelectedPlayer, 0) <= 0) {
    for (int n = 1; n <= kCharacters; ++n) {
      menu::Show(selectedPlayer[static_cast<std::size_t>(n - 1)].Get(), n == 1, kOwner,
                 "selectedPlayer[" + std::to_string(n - 1) + "]");
      menu::Show(SelectControl(n), n != 1, kOwner, "selectPlayer_" + std::to_string(n));
    }
  }
  for (int n = 1; n <= kCharacters; ++n) {
    if (!Owns(n)) continue;
    menu::Show(BuyControl(n), false, kOwner, "player_" + std::to_string(n) + "_buy");
    menu::Show(SelectControl(n), true, kOwner, "selectPlayer_" + std::to_string(n));
  }
  SelectedPlayerNo_();
}

void PlayerBuyHandler::BuyPlayer_1_() {
  Click();
  Prefs::SetInt(keys::BuyPlayerKey(1), 1);
  menu::Show(BuyControl(1), false, kOwner, "player_1_buy");
  menu::Show(SelectControl(1), true, kOwner, "selectPlayer_1");
}

void PlayerBuyHandler::BuyPlayer_2_() { BuyWithCash(2); }
void PlayerBuyHandler::BuyPlayer_3_() { BuyWithCash(3); }
void PlayerBuyHandler::BuyPlayer_4_() { BuyWithCash(4); }
void PlayerBuyHandler::BuyPlayer_5() { BuyWithCash(5); }

void PlayerBuyHandler::SelectedPlayer(int playerNo) {
  Click();
  Prefs::SetInt(keys::kSelectedPlayer, playerNo);
  SelectedPlayerNo_();
}

void PlayerBuyHandler::SelectedPlayerNo_() {
  const int selected = Prefs::GetInt(keys::kSelectedPlayer, 0);
  // Without this check an index outside 0 to 4 would switch every marker off, since no i would
  // equal it.
  if (selected < 0 || selected >= kCharacters) return;
  for (int i = 0; i < kCharacters; ++i) {
    menu::Show(selectedPlayer[static_cast<std::size_t>(i)].Get(), i == selected, kOwner,
               "selectedPlayer[" + std::to_string(i) + "]");
    // i counts from 0 and SelectControl from 1: with selection 2, marker 2 goes on and
    // selectPlayer_3 goes off.
    menu::Show(SelectControl(i + 1), i != selected, kOwner, "selectPlayer_" + std::to_string(i + 1));
  }
}

void PlayerBuyHandler::NoEnoughCash() { menu::Show(notSufficientCash.Get(), true, kOwner, "notSufficientCash"); }

void PlayerBuyHandler::NoEnoughCash_Off() {
  Click();
  menu::Show(notSufficientCash.Get(), false, kOwner, "notSufficientCash");
}

void PlayerBuyHandler::Click() {
  // Repeats the lookup while the reference is empty, for instance when Start found no player.
  if (!soundController) soundController = SoundController::Find();
  if (SoundController* sound = soundController.Get()) sound->ButtonClickPlay();
}

void PlayerBuyHandler::BuyWithCash(int n) {
  Click();
  // n is not checked here; the callers pass 2 to 5, and character 3 reads index 2, which is 5000.
  const int price = kPrices[static_cast<std::size_t>(n - 1)];
  int balance = 0;
  {
    // The balance is read, checked and charged with the character stored, all under the
    // settings' write lock: another game paying out meanwhile is neither lost nor half-bought.
    const engine::StoredChange change("purchase of character " + std::to_string(n) + " for " + std::to_string(price));
    if (!change.Began()) {
      UI_Controller::ShowNotStored();
      return;
    }
    balance = Prefs::GetInt(keys::kTotalStars, 0);
    // A balance equal to the price is enough: 4000 buys character 2 and leaves 0, while 3999 opens
    // the panel and returns before anything is written.
    if (balance < price) {
      NoEnoughCash();
      return;
    }
    balance -= price;
    engine::Log::Info(std::to_string(balance));
    Prefs::SetInt(keys::kTotalStars, balance);
    Prefs::SetInt(keys::BuyPlayerKey(n), n);
  }
  if (UI_Controller* menu = ui_controler.Get())
    menu::SetText(menu->totalRewardTxt, std::to_string(balance), "UI_Controller", "totalRewardTxt");
  else
    menu::Unset(kOwner, "ui_controler");
  menu::Show(BuyControl(n), false, kOwner, "player_" + std::to_string(n) + "_buy");
  menu::Show(SelectControl(n), true, kOwner, "selectPlayer_" + std::to_string(n));
}

engine::GameObject* PlayerBuyHandler::BuyControl(int n) const {
  const engine::Ref<engine::GameObject>* controls[] = {&player_1_buy, &player_2_buy, &player_3_buy, &player_4_buy,
                                                       &player_5_buy};
  // A number out of range gives null, which menu::Show reports as a field that is not set.
  return n >= 1 && n <= kCharacters ? controls[n - 1]->Get() : nullptr;
}

engine::GameObject* PlayerBuyHandler::SelectControl(int n) const {
  const engine::Ref<engine::GameObject>* controls[] = {&selectPlayer_1, &selectPlayer_2, &selectPlayer_3,
                                                       &selectPlayer_4, &selectPlayer_5};
  return n >= 1 && n <= kCharacters ? controls[n - 1]->Get() : nullptr;
}

}  // namespace rescue
