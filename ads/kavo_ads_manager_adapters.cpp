// The network adapters of the ads manager: per network a load, a show that says whether an ad
// went on screen, and the handlers of the network's notifications. Rewards become the stored
// completion callback here, once per shown video.
#include <charconv>
#include <string>

#include "ads/kavo_ads_manager.h"
#include "analytics/kavo_analytics_manager.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "engine/audio/audio.h"
#include "sdks/ironsource_ads.h"

namespace kavo {

namespace {

bool Empty(const std::optional<std::string>& id) { return !id || id->empty(); }

void ShowEvent(std::string_view name) {
  if (KavoAnalyticsManager* analytics = KavoAnalyticsManager::Instance()) analytics->LogEvent(name);
}

// The shortest text that reads back as the same number ("10", "2.5").
std::string Shortest(double value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

sdks::ironsource::IronSource& IS() { return sdks::ironsource::IronSource::Agent(); }

}  // namespace

void KavoAdsManager::GrantReward() {
  engine::Audio::SetPaused(false);
  ReportReward();
}

// ---------------------------------------------------------------- AdMob

void KavoAdsManager::RequestAdmobBanner() {
  if (!ShouldProceedForAds()) return;
  if (bannerView) bannerView->LoadAd(sdks::admob::AdRequest{});
}

void KavoAdsManager::RequestAdmobInterstitial() {
  if (!ShouldProceedForAds()) return;
  if (AM_Interstitial) AM_Interstitial->LoadAd(sdks::admob::AdRequest{});
}

bool KavoAdsManager::showAdmobInterstitial() {
  if (!ShouldProceedForAds()) return false;
  if (Empty(_kavoAdNetworkIDS._admobInterstitialID)) {
    Trace("AdmobInterstitial ID Empty");
    return false;
  }
  if (!AM_Interstitial || !AM_Interstitial->IsLoaded()) return false;
  ShowEvent("showAdmobInterstitial");
  AM_Interstitial->Show();
  return true;
}

bool KavoAdsManager::showAdmobRewardedAds() {
  if (!ShouldProceedForAds()) return false;
  if (Empty(_kavoAdNetworkIDS._admobRewardedID)) {
    Trace("AdmobRewarded ID Empty");
    return false;
  }
  if (!AM_rewardedAd || !AM_rewardedAd->IsLoaded()) return false;
  ShowEvent("showAdmobRewardedAds");
  if (admobRewardedVideo_) admobRewardedVideo_->shown = true;
  AM_rewardedAd->Show();
  return true;
}

void KavoAdsManager::HandleRewardedAdLoaded() { Trace("HandleRewardedAdLoaded event received"); }

void KavoAdsManager::HandleRewardedAdFailedToLoad(const sdks::admob::AdErrorEventArgs& args) {
  Trace("HandleRewardedAdFailedToLoad event received with message: " + args.Message);
}

void KavoAdsManager::HandleRewardedAdOpening() { Trace("HandleRewardedAdOpening event received"); }

void KavoAdsManager::HandleRewardedAdFailedToShow(RewardedVideo& video, const sdks::admob::AdErrorEventArgs& args) {
  Trace("HandleRewardedAdFailedToShow event received with message: " + args.Message);
  video.failed = true;
}

void KavoAdsManager::HandleUserEarnedReward(RewardedVideo& video, const sdks::admob::Reward& args) {
  Trace("HandleRewardedAdRewarded event received for " + Shortest(args.Amount) + " " + args.Type);
  if (!video.shown || video.failed || video.paid) {
    Trace(video.paid ? "Reward ignored: this video has paid already" : "Reward ignored: this video was not shown");
    return;
  }
  video.paid = true;
  GrantReward();
}

void KavoAdsManager::HandleRewardedAdClosed(RewardedVideo&) {
  Trace("HandleRewardedAdClosed event received");
  StartRoutine(RequestRewardedCR(AdNetworkName::ADMOB));
}

// ---------------------------------------------------------------- PLINTH

bool KavoAdsManager::ShowPlinthInterstitial() {
  if (!ShouldProceedForAds()) return false;
  if (Empty(_kavoAdNetworkIDS._plinthAppID)) {
    Trace("Plinth Ads ID Empty");
    return false;
  }
  if (!sdks::plinth::Advertisement::IsReady(PlinthAdVideoPlacement)) {
    Trace("Plinth Ad not available");
    return false;
  }
  ShowEvent("ShowPlinthInterstitial");
  sdks::plinth::Advertisement::Show();
  return true;
}

void KavoAdsManager::RequestPlinthInterstitial() { sdks::plinth::Advertisement::Load(PlinthAdVideoPlacement); }

bool KavoAdsManager::ShowPlinthRewardedAds() {
  if (!ShouldProceedForAds()) return false;
  if (Empty(_kavoAdNetworkIDS._plinthAppID)) {
    Trace("Plinth Ads ID Empty");
    return false;
  }
  if (!sdks::plinth::Advertisement::IsReady(PlinthAdRewardPlacement)) {
    Trace("Plinth Rewarded Ad not available");
    return false;
  }
  ShowEvent("ShowPlinthRewardedAds");
  plinthRewardedShowOpen_ = true;
  sdks::plinth::Advertisement::Show(PlinthAdRewardPlacement);
  return true;
}

void KavoAdsManager::RequestPlinthRewardedAds() {
  if (!ShouldProceedForAds()) return;
  sdks::plinth::Advertisement::Load(PlinthAdRewardPlacement);
}

void KavoAdsManager::OnPlinthAdsReady(std::string placementId) { Trace("Plinth ads: OnPlinthAdsReady " + placementId); }

void KavoAdsManager::OnPlinthAdsDidError(std::string message) { TraceError("Plinth ads: OnPlinthAdsDidError " + message); }

void KavoAdsManager::OnPlinthAdsDidStart(std::string) {}

void KavoAdsManager::OnPlinthAdsDidFinish(std::string placementId, sdks::plinth::ShowResult showResult) {
  using sdks::plinth::ShowResult;
  Trace("Plinth Ads: OnPlinthAdsDidFinish() " + placementId + std::string(sdks::plinth::ToString(showResult)));
  const bool rewardedPlacement = placementId == PlinthAdRewardPlacement;
  const bool showWasOpen = rewardedPlacement && plinthRewardedShowOpen_;
  if (rewardedPlacement) plinthRewardedShowOpen_ = false;
  if (showResult != ShowResult::Finished) return;
  engine::Audio::SetPaused(false);
  if (!tmpOnRewardedComplete || !rewardedPlacement) return;
  if (!showWasOpen) {
    Trace("Reward ignored: no rewarded video of the mediation is waiting for one");
    return;
  }
  ReportReward();
}

// ---------------------------------------------------------------- IronSource

void KavoAdsManager::RequestISInterstitial() { IS().loadInterstitial(); }

bool KavoAdsManager::ShowISInterstitial() {
  if (IS().isInterstitialReady()) {
    IS().showInterstitial();
    return true;
  }
  Trace("Iron source Interstitial Ad Not Ready. Requesting again ...");
  IS().loadInterstitial();
  return false;
}

void KavoAdsManager::RequestISRewarded() {}

bool KavoAdsManager::ShowISRewarded() {
  if (IS().isRewardedVideoAvailable()) {
    isRewardedShowOpen_ = true;
    IS().showRewardedVideo();
    return true;
  }
  Trace("Iron Spurce Rewarded Not available. Requesting again....");
  return false;
}

void KavoAdsManager::IronSourceEvents_onBannerAdLoadedEvent() { Trace("iron Source: BannerAdLoadedEvent"); }

void KavoAdsManager::IronSourceEvents_onBannerAdLoadFailedEvent(const std::string& description) {
  Trace("iron Source: BannerAdLoadFailedEvent: " + description);
}

void KavoAdsManager::IronSourceEvents_onInterstitialAdReadyEvent() { Trace("Iron source Interstitial Ad Loaded!!"); }

void KavoAdsManager::IronSourceEvents_onInterstitialAdLoadFailedEvent(const std::string& description) {
  Trace("Iron Source Interstitial Ad Load Failed With Error: " + description);
}

void KavoAdsManager::IronSourceEvents_onRewardedVideoAvailabilityChangedEvent(bool available) {
  Trace(std::string("Iron Source Rewarded Availability Status Changed: ") + (available ? "True" : "False"));
}

void KavoAdsManager::IronSourceEvents_onRewardedVideoAdRewardedEvent() {
  Trace("Iron Source Rewarded Complete");
  if (!isRewardedShowOpen_) {
    Trace("Reward ignored: no rewarded video of the mediation is waiting for one");
    return;
  }
  isRewardedShowOpen_ = false;
  GrantReward();
}

void KavoAdsManager::IronSourceEvents_onRewardedVideoAdShowFailedEvent(const std::string& description) {
  Trace("Iron Source Rewarded Failed with Error: " + description);
  isRewardedShowOpen_ = false;
}

// ---------------------------------------------------------------- cross promotion (KAVOADS)

bool KavoAdsManager::ShowKavoAdsInterstitial() {
  if (!ShouldProceedForAds()) return false;
  CrossPromoInterstitial* house = CrossPromoInterstitial::Instance();
  if (!house || !house->isLoaded()) {
    Trace("KavoAd Ad not available");
    return false;
  }
  if (!_isDevBannerHide) {
    if (bannerView) bannerView->Hide();
    IS().hideBanner();
  }
  house->showInterstitial();
  return true;
}

void KavoAdsManager::CrossPromoInterstitial__onAdLoaded(const std::string& type) { Trace("_onAdLoaded: " + type); }

void KavoAdsManager::CrossPromoInterstitial__onAdOpening(const std::string&) {}

void KavoAdsManager::CrossPromoInterstitial__onAdClosed(const std::string&) {
  if (_isDevBannerHide) return;
  if (bannerView) bannerView->Show();
  IS().displayBanner();
}

// ---------------------------------------------------------------- reloads

engine::Routine KavoAdsManager::RequestInterstitialCR(AdNetworkName adNetworkName) {
  co_await engine::Seconds(1.0);
  switch (adNetworkName) {
    case AdNetworkName::IRONSOURCE: RequestISInterstitial(); break;
    case AdNetworkName::PLINTH: RequestPlinthInterstitial(); break;
    case AdNetworkName::ADMOB: RequestAdmobInterstitial(); break;
    default: break;
  }
}

engine::Routine KavoAdsManager::RequestRewardedCR(AdNetworkName adNetworkName) {
  co_await engine::Seconds(1.0);
  switch (adNetworkName) {
    case AdNetworkName::ADMOB: RequestAdmobRewardedVideo(); break;
    case AdNetworkName::PLINTH: RequestPlinthRewardedAds(); break;
    // IronSource keeps its rewarded video available by itself.
    default: break;
  }
}

}  // namespace kavo
