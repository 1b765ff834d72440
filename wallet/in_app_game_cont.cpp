/*
 * Asks for a rewarded video from the panel's button, credits the wallet when the video pays out,
 * and shows messages on the confirmation panel. Both message methods open that panel through
 * OpenConfirmation before they set the text, so a missing text reference still leaves it open. The
 * references are checked one by one, and an unset one does not stop the other steps.
 */
#include "wallet/in_app_game_cont.h"

#include <iterator>

#include "ads/kavo_ads.h"
#include "analytics/kavo_analytics.h"
#include "engine/app/log.h"
#include "wallet/cash_bundles_manager.h"
#include "menus/menu_steps.h"

namespace rescue {

namespace {

// The confirmation text of each slot of the video reward panel.
constexpr const char* kSlotMessages[] = {"100 CASH !", "1000 CASH !"};

}  // namespace

void IN_APP_GameCont::popup_dg(const std::string& msg) {
  OpenConfirmation();
  if (engine::Text* text = confirmCash.Get())
    text->text = msg;
  else
    engine::Log::Warning("IN_APP_GameCont: confirmCash is not set; the message \"" + msg + "\" is not shown");
}

void IN_APP_GameCont::watchVideo() {
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::WatchVideoEarnCoins);
  kavo::Ads::ShowRewardedVideo(kavo::PlaceholderName::MainMenuRewarded,
                               menu::PayOnce<IN_APP_GameCont>(*this, "IN_APP_GameCont video",
                                               [](IN_APP_GameCont& panel) { panel.giveReward_ofVideo(); }));
}

void IN_APP_GameCont::giveReward_ofVideo() {
  // Here only a payout that could not be stored opens the confirmation; after a stored one the
  // wallet refreshes the displays itself.
  if (!cashBundlesManager::addCash(kVideoReward)) popup_dg(cashBundlesManager::kNotStoredMessage);
}

void IN_APP_GameCont::giveReward_VIDEOS(int v) {
  OpenConfirmation();
  // The panel is already open at this point, so a slot other than 0 or 1 leaves the earlier
  // message on it, and the array is not read out of range.
  if (v < 0 || v >= static_cast<int>(std::size(kSlotMessages))) return;
  if (engine::Text* text = confirmCash.Get()) text->text = kSlotMessages[v];
}

void IN_APP_GameCont::OpenConfirmation() {
  if (engine::GameObject* overlay = blackOut.Get())
    overlay->SetActive(false);
  else
    engine::Log::Warning("IN_APP_GameCont: blackOut is not set");
  if (engine::GameObject* panel = panelConfirmation.Get())
    panel->SetActive(true);
  else
    engine::Log::Warning("IN_APP_GameCont: panelConfirmation is not set; the confirmation does not open");
}

}  // namespace rescue
