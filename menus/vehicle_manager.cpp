/*
 * Runs a vehicle screen on top of stored preferences: ownership, balance, bundle counts and the
 * gift marker live there, and the labels and buttons are redrawn from them. Browsing moves
 * currentPlayerIndex, swaps the visible model, and then lets Check_Character_Unlock offer either
 * buying or going on. The purchase, the bundle payout and the gift each open a StoredChange first,
 * and when it does not begin they show the not-stored dialogue and change nothing. Within such a
 * change the conditions are read again or for the first time, so the figures acted on are the
 * current ones. Labels that read the store must be refreshed after the write they are meant to
 * show.
 */
#include "menus/vehicle_manager.h"

#include <iterator>
#include <limits>
#include <string>

#include "ads/kavo_ads.h"
#include "analytics/kavo_analytics.h"
#include "engine/settings/stored_change.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "game/state/shared_names.h"
#include "menus/menu_steps.h"
#include "menus/ui_controller.h"

namespace rescue {

namespace {
constexpr std::string_view kOwner = "VehicleManager";
constexpr std::string_view kOwned = "Owned";

// These two wrappers pass the class name along with the field name, so callers in this file give
// only the field.
void Show(engine::GameObject* object, bool on, std::string_view field) { menu::Show(object, on, kOwner, field); }
void SetText(engine::Text* text, std::string_view value, std::string_view field) {
  menu::SetText(text, value, kOwner, field);
}
// Reads the stored balance on every call and keeps no copy, so a label filled from it is only as
// fresh as its last refresh.
std::string Balance() { return std::to_string(Constant::GetTotalStars()); }
}  // namespace

// Initialize_Players comes first because it grants the starting vehicle and puts the browse
// position in range; the remaining steps only bring the display up to date and take the loading
// cover away after kLoadingSeconds.
void VehicleManager::Start() {
  Initialize_Players();
  SetText(playerCash, Balance(), "playerCash");
  // The time scale is global and outlives a scene, so a value left by an earlier one, such as a
  // pause, is put back to normal here.
  if (engine::Time::timeScale() != 1) engine::Time::SetTimeScale(1);
  Invoke("Loading", [this] { Loading(); }, kLoadingSeconds);
  SetText(playerCash, Balance(), "playerCash");
  ShowBundleProgress();
  ShowGiftState();
}

void VehicleManager::OnEnable() {
  if (playerCash) playerCash->text = Balance();
  ShowBundleProgress();
  ShowGiftState();
}

// Changing playerTag or reordering `players` would attach purchases already stored to different
// vehicles, because the key holds nothing but the tag and the position.
std::string VehicleManager::OwnershipKey(int index) const { return playerTag + std::to_string(index); }

// A key that was never written reads as 0, so an unknown vehicle counts as not owned.
bool VehicleManager::Owned(int index) const { return engine::Prefs::GetInt(OwnershipKey(index), 0) != 0; }

// On false `price` is left untouched, so callers must test the result before using it. The check
// is against playersPrice and not `players`, since the two lists are filled separately and may
// differ in length.
bool VehicleManager::PriceOf(int index, int& price) const {
  if (index < 0 || index >= static_cast<int>(playersPrice.size())) {
    engine::Log::Warning("VehicleManager: " + playerTag + " vehicle " + std::to_string(index) + " has no price");
    return false;
  }
  price = playersPrice[index];
  return true;
}

// A vehicle without a price gets an empty label, which keeps the previous vehicle's price from
// staying on view.
void VehicleManager::ShowPrice(int index) {
  int price = 0;
  SetText(playerPrice, PriceOf(index, price) ? std::to_string(price) : std::string(), "playerPrice");
}

void VehicleManager::Click() {
  if (auto* source = button_Click.Get()) source->Play();
}

// Hides every model before showing the first, so whatever the scene left active cannot overlap it.
// The browse position is then checked against the list: with 5 vehicles a position of 7 falls back
// to 0. An empty list also ends at 0, without the second warning, as the missing list has been
// reported already.
void VehicleManager::Initialize_Players() {
  for (engine::GameObject* model : players)
    if (model) model->SetActive(false);
  if (players.empty()) {
    menu::Unset(kOwner, "players");
  } else if (players[0]) {
    players[0]->SetActive(true);
  }
  if (currentPlayerIndex < 0 || currentPlayerIndex >= static_cast<int>(players.size())) {
    if (!players.empty())
      engine::Log::Warning("VehicleManager: browse position " + std::to_string(currentPlayerIndex) +
                           " is outside the vehicles; starting at 0");
    currentPlayerIndex = 0;
  }
  // The first vehicle of every screen is free.
  engine::Prefs::SetInt(OwnershipKey(currentPlayerIndex), 1);
  ShowPrice(currentPlayerIndex);
  SetText(playerCash, Balance(), "playerCash");
  // Must follow both the ownership write and ShowPrice: it reads the first and replaces the price
  // with "Owned".
  Check_Character_Unlock();
}

void VehicleManager::Loading() { Show(loading, false, "loading"); }

void VehicleManager::Right() {
  Click();
  // The size is cast before the subtraction, so an empty list gives -1 instead of wrapping to a
  // huge unsigned number. The step is then skipped and the right button hidden.
  const int last = static_cast<int>(players.size()) - 1;
  if (currentPlayerIndex >= 0 && currentPlayerIndex < last) {
    if (engine::GameObject* shown = players[currentPlayerIndex]) shown->SetActive(false);
    ++currentPlayerIndex;
    ShowPrice(currentPlayerIndex);
    if (engine::GameObject* next = players[currentPlayerIndex]) next->SetActive(true);
    Show(leftBTN, true, "leftBTN");
  }
  // Tested after the step, so arriving at the end hides the button at once: with 3 vehicles,
  // moving from 1 to 2 makes the position equal to `last`.
  if (currentPlayerIndex >= last) Show(rightBTN, false, "rightBTN");
  Check_Character_Unlock();
}

// Mirrors Right: the step down needs a position above 0, any successful step brings the right
// button back, and reaching 0 hides the left one.
void VehicleManager::Left() {
  Click();
  if (currentPlayerIndex > 0 && currentPlayerIndex < static_cast<int>(players.size())) {
    if (engine::GameObject* shown = players[currentPlayerIndex]) shown->SetActive(false);
    --currentPlayerIndex;
    ShowPrice(currentPlayerIndex);
    if (engine::GameObject* previous = players[currentPlayerIndex]) previous->SetActive(true);
    Show(rightBTN, true, "rightBTN");
  }
  if (currentPlayerIndex <= 0) Show(leftBTN, false, "leftBTN");
  Check_Character_Unlock();
}

// Only the owned branch writes the price label. For a vehicle still to be bought it relies on
// ShowPrice having run just before, so callers that change the position must call ShowPrice first.
void VehicleManager::Check_Character_Unlock() {
  if (Owned(currentPlayerIndex)) {
    Show(NextBtn, true, "NextBtn");
    Show(buyBTN, false, "buyBTN");
    SetText(playerPrice, kOwned, "playerPrice");
  } else {
    Show(buyBTN, true, "buyBTN");
    Show(NextBtn, false, "NextBtn");
  }
}

// The cheap refusals (already owned, no price, negative price) come before the StoredChange, so a
// press that cannot succeed does not open one. Ownership is then tested a second time inside it.
void VehicleManager::Buy_Character() {
  Click();
  if (Owned(currentPlayerIndex)) return;
  int price = 0;
  if (!PriceOf(currentPlayerIndex, price)) return;
  // A negative price would pass the balance test and add cash when subtracted: a price of -50
  // would turn a balance of 100 into 150.
  if (price < 0) {
    engine::Log::Warning("VehicleManager: " + playerTag + " vehicle " + std::to_string(currentPlayerIndex) +
                         " has a negative price (" + std::to_string(price) + "); purchase refused");
    return;
  }
  {
    // The balance is read, checked and charged with the vehicle stored, all under the settings'
    // write lock: another game paying out meanwhile is neither lost nor half-bought.
    const engine::StoredChange change("purchase of " + playerTag + " vehicle " + std::to_string(currentPlayerIndex) +
                                      " for " + std::to_string(price));
    if (!change.Began()) {
      UI_Controller::ShowNotStored();
      return;
    }
    if (Owned(currentPlayerIndex)) return;  // bought meanwhile by another game on this data folder
    const int balance = Constant::GetTotalStars();
    // A balance equal to the price is enough. With 700 cash and a price of 500 the purchase goes
    // through and 200 is stored; with 499 only the dialogue opens.
    if (balance < price) {
      Show(inSufficient_Cash_Dialogue, true, "inSufficient_Cash_Dialogue");
      return;
    }
    engine::Prefs::SetInt(OwnershipKey(currentPlayerIndex), 1);
    engine::Prefs::SetInt(keys::kTotalStars, balance - price);
  }
  // Runs after the block has ended the StoredChange, so logging and redrawing happen outside it.
  // The event carries a position counted from 1, so vehicle 0 is logged as 1.
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::PlayerPurchased, currentPlayerIndex + 1);
  SetText(playerCash, Balance(), "playerCash");
  Check_Character_Unlock();
}

void VehicleManager::Next_Level() {
  Click();
  if (!Owned(currentPlayerIndex)) {
    Show(inSufficient_Cash_Dialogue, true, "inSufficient_Cash_Dialogue");
    return;
  }
  // The choice is stored twice: here under a key common to both screens, and below under a key of
  // the mode, so choosing a helicopter leaves the stored ambulance choice alone.
  engine::Prefs::SetInt(keys::kSelectedPlayer, currentPlayerIndex);
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::PlayerSelect, currentPlayerIndex + 1);
  Show(loading, true, "loading");
  if (playerTag == kAmbulanceTag) {
    Show(levelSelection, true, "levelSelection");
    Show(ambulanceMode, true, "ambulanceMode");
    engine::Prefs::SetInt(keys::kAmbulanceTexture, currentPlayerIndex);
    engine::Log::Info("Index: " + std::to_string(currentPlayerIndex));
  } else if (playerTag == kHelicopterTag) {
    Show(levelSelection, true, "levelSelection");
    Show(heliCopterMode, true, "heliCopterMode");
    engine::Prefs::SetInt(keys::kHelicopterTexture, currentPlayerIndex);
  } else {
    engine::Log::Warning("VehicleManager: unknown playerTag \"" + playerTag + "\"; no level selection shown");
  }
  kavo::Ads::ShowInterstitial(kavo::PlaceholderName::ItemSelectNext);
}

void VehicleManager::BackButton() {
  Click();
  Show(loading, true, "loading");
  auto& engine = engine::Engine::Current();
  // The tagged menu object is destroyed before the main menu scene is requested. Not finding one
  // only logs a warning, and the scene is loaded all the same.
  if (engine::GameObject* menuObject = engine.FindWithTag(names::kTagMenu))
    engine.Destroy(menuObject);
  else
    engine::Log::Warning("VehicleManager: no object tagged \"Menu\" to remove");
  engine.LoadScene(names::kMainMenuScene);
}

void VehicleManager::Enable_GameObject(engine::GameObject* gb) {
  Click();
  Show(gb, true, "Enable_GameObject argument");
}

// Plays no click, unlike Enable_GameObject.
void VehicleManager::Disable_GameObject(engine::GameObject* gb) { Show(gb, false, "Disable_GameObject argument"); }

void VehicleManager::Show_One_Rewarded_Video() {
  Click();
  kavo::Ads::ShowRewardedVideo(
      kavo::PlaceholderName::MainMenuRewarded,
      menu::PayOnce<VehicleManager>(*this, "VehicleManager: single video", [](VehicleManager& screen) {
        // The payout is stored before anything is shown. If that fails, the callback leaves the
        // award dialogue closed and the cash label uncounted, so the player never sees cash that
        // was not stored.
        if (!Constant::SetTotalStars(kSingleVideoCash)) {
          UI_Controller::ShowNotStored();
          return;
        }
        Show(screen.awardedDialogue, true, "awardedDialogue");
        SetText(screen.rewardedCash, std::to_string(kSingleVideoCash) + " Cash", "rewardedCash");
        Show(screen.watch_Confirmation_Simple, false, "watch_Confirmation_Simple");
        screen.Update_Cash(kSingleVideoCash);
        Show(screen.inSufficient_Cash_Dialogue, false, "inSufficient_Cash_Dialogue");
        screen.Invoke("Disbale_Awarded_Dialogue", [&screen] { screen.Disbale_Awarded_Dialogue(); },
                      kSingleVideoDialogueSeconds);
      }));
}

void VehicleManager::Set_Rewarded_Video_Num(int num) { rewarded_Video_Num = num; }

void VehicleManager::Show_More_Rewarded_Video() {
  kavo::Ads::ShowRewardedVideo(
      kavo::PlaceholderName::RewardedLocation1,
      menu::PayOnce<VehicleManager>(*this, "VehicleManager: bundle video",
                                    [](VehicleManager& screen) {
                                      screen.CountBundleVideo();
                                      // Redrawn after the count is stored, so a bundle that has
                                      // just paid shows its counter back at 0.
                                      screen.ShowBundleProgress();
                                    }));
}

void VehicleManager::CountBundleVideo() {
  // The chosen bundle is read when the video completes, not when it was started.
  const int n = rewarded_Video_Num;
  // The count of watched videos and the bundle's payout are stored together, so a kill can
  // neither pay a bundle twice nor lose a counted video.
  const engine::StoredChange change("bundle video " + std::to_string(n));
  if (!change.Began()) {
    UI_Controller::ShowNotStored();
    return;
  }
  const std::string counterKey = keys::AniVideoKey(n);
  // A stored count at the top of the range stays there instead of wrapping to a negative one.
  const int stored = engine::Prefs::GetInt(counterKey, 0);
  const int watched = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
  engine::Prefs::SetInt(counterKey, watched);
  // Bundles are numbered from 1 while kBundles starts at 0; this check keeps the index below
  // within the table.
  if (n < 1 || n > 3) return;
  const Bundle& bundle = kBundles[n - 1];
  // For bundle 2, a stored count of 3 becomes 4, which meets the target of 4: 1000 is paid and the
  // counter returns to 0. A count of 2 becomes 3 and is only stored.
  if (watched < bundle.videos) return;
  Constant::SetTotalStars(bundle.cash);
  SetText(rewardedCash, std::to_string(bundle.cash) + " Cash", "rewardedCash");
  ShowAward(kBundleDialogueSeconds);
  SetText(playerCash, Balance(), "playerCash");
  engine::Prefs::SetInt(counterKey, 0);
}

void VehicleManager::ShowBundleProgress() {
  // Bounded by both lists, so a scene may supply fewer lines than there are bundles, and extra
  // lines are left alone.
  for (std::size_t i = 0; i < bundleProgress.size() && i < std::size(kBundles); ++i) {
    engine::Text* line = bundleProgress[i];
    if (!line) continue;
    const int n = static_cast<int>(i) + 1;
    line->text = std::to_string(engine::Prefs::GetInt(keys::AniVideoKey(n), 0)) + " / " +
                 std::to_string(kBundles[i].videos) + " videos";
  }
}

void VehicleManager::ShowGiftState() {
  const bool claimed = engine::Prefs::GetInt(keys::kOneTime, 0) != 0;
  if (freeCashGlow) freeCashGlow->SetActive(!claimed);
  // Checked only after the glow is set, so a scene with a glow but no button still shows the right
  // state.
  if (!freeCashButton) return;
  freeCashButton->interactable = !claimed;
  if (engine::GameObject* label = freeCashButton->gameObject().FindChild("Text"))
    if (auto* text = label->GetComponent<engine::Text>()) text->text = claimed ? "CLAIMED" : "GIFT 500";
}

void VehicleManager::Disbale_Awarded_Dialogue() { Show(awardedDialogue, false, "awardedDialogue"); }

void VehicleManager::FreeCash() {
  if (engine::Prefs::GetInt(keys::kOneTime, 0) != 0) return;
  // The gift and its marker together, the marker read again under the write lock: two games on
  // one data folder cannot both pay it.
  const engine::StoredChange change("free cash");
  if (!change.Began()) {
    UI_Controller::ShowNotStored();
    return;
  }
  if (engine::Prefs::GetInt(keys::kOneTime, 0) != 0) return;
  Constant::SetTotalStars(kFreeCash);
  SetText(rewardedCash, std::to_string(kFreeCash) + " Cash", "rewardedCash");
  SetText(playerCash, Balance(), "playerCash");
  ShowAward(kBundleDialogueSeconds);
  engine::Prefs::SetInt(keys::kOneTime, 1);
  // Has to come after the marker is written, because it reads the marker to decide between the two
  // looks.
  ShowGiftState();
}

void VehicleManager::ShowAward(float seconds) {
  Show(awardedDialogue, true, "awardedDialogue");
  Invoke("Disbale_Awarded_Dialogue", [this] { Disbale_Awarded_Dialogue(); }, seconds);
}

void VehicleManager::Update_Cash(int addCash) { cashCounter.Update_Cash(addCash, playerCash, coin_Adding_Sound.Get()); }

}  // namespace rescue
