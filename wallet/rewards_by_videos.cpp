/*
 * Pays the two video rewards and keeps their progress in the stored settings. A press enters at
 * functionVideo: slot 0 goes straight to resumeFromVideo, slot 1 gets there once its video pays
 * out. resumeFromVideo moves the claim marker or the countdown and calls Pay inside one stored
 * change. RefreshPanel rebuilds the labels from the stored keys, so it has to run after those keys
 * are written.
 */
#include "wallet/rewards_by_videos.h"

#include <limits>
#include <string>

#include "ads/kavo_ads.h"
#include "analytics/kavo_analytics.h"
#include "engine/app/log.h"
#include "engine/settings/prefs.h"
#include "engine/settings/stored_change.h"
#include "game/state/pref_keys.h"
#include "wallet/cash_bundles_manager.h"
#include "wallet/in_app_game_cont.h"
#include "wallet/menu_cash_fanout.h"
#include "menus/menu_steps.h"

namespace rescue {

namespace {

using engine::Prefs;

constexpr int kClaimSlot = 0;
constexpr int kBundleSlot = 1;
// What each slot pays when no wallet is there to say.
constexpr int kDefaultRewards[] = {100, 1000};

void Warn(const std::string& what) { engine::Log::Warning("rewardsByVideos: " + what); }

}  // namespace

void rewardsByVideos::Start() { RefreshPanel(); }

void rewardsByVideos::functionVideo(int i) {
  if (i == kClaimSlot) {
    // Once the claim marker is stored, a further press on slot 0 does nothing.
    if (!Prefs::HasKey(keys::kClaimer1)) resumeFromVideo(kClaimSlot);
    return;
  }
  watchVideoTime(i);
}

void rewardsByVideos::watchVideoTime(int i) {
  if (i != kClaimSlot && i != kBundleSlot) {
    Warn("there is no reward slot " + std::to_string(i) + "; no video is asked for");
    return;
  }
  kavo::Analytics::LogEvent("watch_video_for_cash_bundle");
  kavo::Ads::ShowRewardedVideo(kavo::PlaceholderName::RewardedLocation2,
                               menu::PayOnce<rewardsByVideos>(*this, "rewardsByVideos slot " + std::to_string(i),
                                               [i](rewardsByVideos& panel) { panel.resumeFromVideo(i); }));
}

void rewardsByVideos::resumeFromVideo(int i) {
  if (i != kClaimSlot && i != kBundleSlot) {
    Warn("there is no reward slot " + std::to_string(i) + "; nothing is paid");
    return;
  }
  // The slot's claim marker or video count and its payout are stored together: a kill can
  // neither take a claim without paying it nor pay one twice.
  const engine::StoredChange change("video reward of slot " + std::to_string(i));
  if (!change.Began()) {
    // Neither the count nor the claim moves, so the panel still offers what was not paid.
    cashBundlesManager::popub_message(cashBundlesManager::kNotStoredMessage);
    return;
  }
  // functionVideo looked for the marker before the change began, so it is looked up again inside
  // the change.
  if (i == kClaimSlot && Prefs::HasKey(keys::kClaimer1)) {
    RefreshPanel();  // claimed meanwhile by another game on this data folder
    return;
  }
  // The slot is 0 or 1 by now, so this index is in range. The wallet's own table replaces the
  // amount when it has an entry for the slot.
  int amount = kDefaultRewards[i];
  cashBundlesManager* wallet = cashBundlesManager::instance.Get();
  if (!wallet)
    Warn("no wallet; slot " + std::to_string(i) + " pays its usual " + std::to_string(amount));
  else if (i < static_cast<int>(wallet->cashRewards_Videos.size()))
    amount = wallet->cashRewards_Videos[static_cast<std::size_t>(i)];
  else
    Warn("the wallet's cashRewards_Videos has no slot " + std::to_string(i) + "; it pays its usual " +
         std::to_string(amount));

  if (i == kBundleSlot) {
    const std::string key = ppVids + std::to_string(kBundleSlot);
    // A stored count at the bottom of the range stays there instead of wrapping to a large one.
    const int stored = Prefs::GetInt(key, 0);
    // From a stored 3, the first two videos store 2 and 1 and only refresh the panel; the third
    // reaches 0, puts 3 back and pays. A stored count of 0 or less also pays and starts over at 3.
    const int left = stored > std::numeric_limits<int>::min() ? stored - 1 : stored;
    Prefs::SetInt(key, left);
    if (left > 0) {
      RefreshPanel();
      return;
    }
    Prefs::SetInt(key, kBundleVideos);
  } else {
    Prefs::SetInt(keys::kClaimer1, kClaimedMarker);
  }
  // `change` lives until this function returns, so the credit made in Pay still falls inside it,
  // together with the marker or count written above.
  Pay(i, amount);
}

void rewardsByVideos::oneTimeOnly() {
  // RefreshPanel calls this every time, so without the marker each refresh would put the countdown
  // back to 3.
  if (Prefs::HasKey(keys::kFirstTime)) return;
  Prefs::SetInt(keys::kFirstTime, kFirstTimeMarker);
  Prefs::SetInt(ppVids + std::to_string(kBundleSlot), kBundleVideos);
}

void rewardsByVideos::Update_Cash(int num) { CountMenuScreensUp(num); }

void rewardsByVideos::RefreshPanel() {
  // Runs before the counter is read, so that the very first refresh shows 3 videos and not the
  // default 0.
  oneTimeOnly();
  arrayIntVids = {1, Prefs::GetInt(ppVids + std::to_string(kBundleSlot), 0), 0};

  engine::Text* claimLabel = texts_.size() > 0 ? texts_[0].Get() : nullptr;
  const bool claimed = Prefs::HasKey(keys::kClaimer1);
  if (claimLabel)
    claimLabel->text = claimed ? "CLAIMED" : "CLAIM";
  else
    Warn("texts_ has no claim label");
  // A refresh only switches the claim button off; while the slot is unclaimed the button keeps the
  // state it has.
  if (claimed) {
    engine::GameObject* claim = buttons.size() > 0 ? buttons[0].Get() : nullptr;
    if (engine::Button* button = claim ? claim->GetComponent<engine::Button>() : nullptr)
      button->interactable = false;
    else
      Warn("buttons has no claim button");
  }

  if (engine::Text* bundleLabel = texts_.size() > 1 ? texts_[1].Get() : nullptr)
    bundleLabel->text = "WATCH " + std::to_string(arrayIntVids[1]) + " VIDEOS";
  else
    Warn("texts_ has no label for slot 1");
}

// Expects the slot's marker or count to be written already, since the closing refresh reads it
// back. The more-cash panel is hidden first, then the cash is credited, the menu screens count up
// and the confirmation opens. Without a wallet object the hiding and the confirmation are skipped,
// but the credit is still asked for because addCash is static.
void rewardsByVideos::Pay(int slot, int amount) {
  cashBundlesManager* wallet = cashBundlesManager::instance.Get();
  if (engine::GameObject* canvas = wallet ? wallet->canvasGameobject.Get() : nullptr) {
    if (engine::GameObject* morePanel = canvas->Child(0)) morePanel->SetActive(false);
  }
  cashBundlesManager::addCash(amount);
  Update_Cash(amount);
  if (IN_APP_GameCont* panel = wallet ? wallet->InAppScript.Get() : nullptr)
    panel->giveReward_VIDEOS(slot);
  else
    Warn("no more-cash panel to confirm the reward on");
  RefreshPanel();
}

}  // namespace rescue
