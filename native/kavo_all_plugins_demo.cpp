/*
 * Connects the demo panel's buttons to the package. The ad handlers fetch the ads manager at each
 * press and do nothing further when there is none, while the icon and analytics buttons work
 * without it. Both rewarded videos end in OnRewardedVideoComplete, which updates the stored coins
 * and then the label. The coin total is kept in the preferences and not in the component, so Start
 * can show it again on a later run.
 */
#include "native/kavo_all_plugins_demo.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ads/kavo_ads_manager.h"
#include "analytics/kavo_analytics.h"
#include "engine/app/log.h"
#include "engine/core/game_object.h"
#include "engine/settings/prefs.h"
#include "package/kavo_logs_manager.h"

namespace kavo {

namespace {

// The ads manager, or null after a line saying why the button did nothing.
KavoAdsManager* Ads(const KavoAllPluginsDemo& demo, std::string_view operation) {
  KavoAdsManager* ads = KavoAdsManager::Instance();
  if (!ads) KavoLogsManager::DebugLogError(demo, std::string(operation) + ": no ads manager in the scenes");
  return ads;
}

}  // namespace

void KavoAllPluginsDemo::Start() { ShowCoins(engine::Prefs::GetInt(kCoinsKey, 0)); }

void KavoAllPluginsDemo::showBanner() {
  if (KavoAdsManager* ads = Ads(*this, "showBanner")) ads->showBanner();
}

void KavoAllPluginsDemo::hideBanner() {
  if (KavoAdsManager* ads = Ads(*this, "hideBanner")) ads->hideBanner();
}

void KavoAllPluginsDemo::destroyBanner() {
  if (KavoAdsManager* ads = Ads(*this, "destroyBanner")) ads->destroyBanner();
}

void KavoAllPluginsDemo::showInterstitialMainMenu() {
  if (KavoAdsManager* ads = Ads(*this, "showInterstitialMainMenu")) ads->ShowInterstitial(PlaceholderName::MainMenuPlay);
}

void KavoAllPluginsDemo::showInterstitialExit() {
  if (KavoAdsManager* ads = Ads(*this, "showInterstitialExit")) ads->ShowInterstitial(PlaceholderName::Location1);
}

void KavoAllPluginsDemo::showInterstitialStore() {
  if (KavoAdsManager* ads = Ads(*this, "showInterstitialStore")) ads->ShowInterstitial(PlaceholderName::ItemSelectNext);
}

void KavoAllPluginsDemo::showCrossPromoInterstitial() {
  if (KavoAdsManager* ads = Ads(*this, "showCrossPromoInterstitial")) ads->ShowInterstitial(PlaceholderName::MainMenuPlay);
}

void KavoAllPluginsDemo::showRewardedMainMenuVideo() {
  KavoAdsManager* ads = Ads(*this, "showRewardedMainMenuVideo");
  if (!ads) return;
  // The callback may arrive long after the press, so it holds a Ref instead of `this` and asks it
  // for the panel again. If the panel is gone by then, Get gives null and no coins are added.
  engine::Ref<KavoAllPluginsDemo> self = this;
  ads->ShowRewardedVideo(PlaceholderName::MainMenuRewarded, *this, [self](std::string adState, std::string) {
    if (KavoAllPluginsDemo* demo = self.Get()) demo->OnRewardedVideoComplete(adState);
  });
}

// Differs from showRewardedMainMenuVideo only in the placement it asks for; the reward and the
// handling of a vanished panel are the same.
void KavoAllPluginsDemo::showRewardedStoreVideo() {
  KavoAdsManager* ads = Ads(*this, "showRewardedStoreVideo");
  if (!ads) return;
  engine::Ref<KavoAllPluginsDemo> self = this;
  ads->ShowRewardedVideo(PlaceholderName::ItemSelectionRewarded, *this, [self](std::string adState, std::string) {
    if (KavoAllPluginsDemo* demo = self.Get()) demo->OnRewardedVideoComplete(adState);
  });
}

void KavoAllPluginsDemo::requestInterstitial() {}

void KavoAllPluginsDemo::showInterstitialCallback() {}

void KavoAllPluginsDemo::requestRewardedVideo() {}

void KavoAllPluginsDemo::ShowCrossPromoiconsWithXButton() {
  // The function object is tested before it is called, because calling an empty std::function
  // throws. An unset callback and one that returns false end in the same log line.
  if (!showCrossPromoIcons || !showCrossPromoIcons())
    KavoLogsManager::DebugLogError(*this, "ShowCrossPromoiconsWithXButton: no cross promotion icons in this scene");
}

void KavoAllPluginsDemo::FlurryEventsBtnClick(engine::Button* btn) {
  if (!btn) {
    KavoLogsManager::DebugLogError(*this, "FlurryEventsBtnClick: no button given; no event logged");
    return;
  }
  // The event name is the object's name in the scene, so renaming the button's object changes
  // which event is logged.
  Analytics::LogEvent(btn->gameObject().name);
}

void KavoAllPluginsDemo::OnRewardedVideoComplete(const std::string& adState) {
  // Any other state, such as a skipped or failed video, leaves the coins unchanged.
  if (adState != KavoAdsManager::kRewardComplete) return;
  engine::Log::Info("You got 100 coins reward");
  // Saturates rather than wrapping round to a negative balance.
  const std::int64_t sum = std::int64_t{engine::Prefs::GetInt(kCoinsKey, 0)} + kRewardCoins;
  // The sum is formed in 64 bits so that it can exceed the int range before being cut back:
  // 2147483600 + 100 gives 2147483700, which is stored as 2147483647.
  const int coins = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
  engine::Prefs::SetInt(kCoinsKey, coins);
  ShowCoins(coins);
}

void KavoAllPluginsDemo::ShowCoins(int coins) {
  if (engine::Text* text = totalCoins.Get()) text->text = "Total Coins: " + std::to_string(coins);
}

}  // namespace kavo
