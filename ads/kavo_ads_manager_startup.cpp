// Network initialisation of the ads manager: run once the configuration event says a complete
// mediation document was applied. Each initialiser checks its own id first; in test mode the
// AdMob ids that are configured are replaced by AdMob's published sample ids just before use.
#include <string>

#include "ads/kavo_ads_manager.h"
#include "ads/kavo_utils.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "sdks/ironsource_ads.h"

namespace kavo {

namespace {

constexpr const char* kSampleAppId = "ca-app-pub-3940256099942544~3347511713";
constexpr const char* kSampleBannerId = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kSampleInterstitialId = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kSampleRewardedId = "ca-app-pub-3940256099942544/5224354917";

bool Empty(const std::optional<std::string>& id) { return !id || id->empty(); }

bool LedBy(const KavoBannerMediation& banner, AdNetworkName network) {
  return !banner._adNetworkName.empty() && banner._adNetworkName.front() == network;
}

}  // namespace

void KavoAdsManager::IntializeAdnetworks() {
  if (!_AllEnabled) return;
  initializeAdmob();
  intializePlinthAds();
  intializeKavoVrossPromotion();
  IntializeIronSource();
}

void KavoAdsManager::initializeAdmob() {
  intializeAdmobAppID();
  intializeAdmobBanner();
  intializeAdmobInterstitial();
  RequestAdmobRewardedVideo();
}

void KavoAdsManager::intializeAdmobAppID() {
  if (!ShouldProceedForAds()) return;
  auto& id = _kavoAdNetworkIDS._admobAppID;
  if (Empty(id)) {
    Trace("Admob App Id empty");
    return;
  }
  if (_TestMode) id = kSampleAppId;
  sdks::admob::MobileAds::Initialize(*id);
}

void KavoAdsManager::intializeAdmobBanner() {
  if (!ShouldProceedForAds()) return;
  const KavoBannerMediation banner = _kavoAdType ? _kavoAdType->_kavoBannerMediation : KavoBannerMediation{};
  if (!banner._isEnabled) {
    Trace("Banner Ad Disbale");
    return;
  }
  if (!LedBy(banner, AdNetworkName::ADMOB)) {
    Trace("Admob Banner Ad not at No.1 in list");
    return;
  }
  auto& id = _kavoAdNetworkIDS._admobBannerID;
  if (Empty(id)) {
    Trace("AdmobBanner Id empty");
    return;
  }
  if (_TestMode) id = kSampleBannerId;
  // A size outside AdMob's set has no banner of its own: the standard one stands in.
  const AdmobAdSize size = KavoUtils::GetAdmobBannerSizeFromKavoBannerSize(banner._size).value_or(AdmobAdSize::Banner);
  if (bannerView) bannerView->Destroy();
  bannerView = std::make_shared<sdks::admob::BannerView>(*id, size, KavoUtils::GetAdmobBannerPosFromKavoBannerPos(banner._position));
  // Game code may have hidden the banner before it existed.
  if (_isDevBannerHide) bannerView->Hide();
  RequestAdmobBanner();
}

void KavoAdsManager::intializeAdmobInterstitial() {
  if (!ShouldProceedForAds()) return;
  auto& id = _kavoAdNetworkIDS._admobInterstitialID;
  if (Empty(id)) {
    Trace("AdmobInterstitial ID Empty");
    return;
  }
  if (_TestMode) id = kSampleInterstitialId;
  AM_Interstitial = std::make_shared<sdks::admob::InterstitialAd>(*id);
  RequestAdmobInterstitial();
}


void KavoAdsManager::RequestAdmobRewardedVideo() {
  if (!ShouldProceedForAds()) return;
  auto& id = _kavoAdNetworkIDS._admobRewardedID;
  if (Empty(id)) {
    Trace("Admob Rewarded ID Empty");
    return;
  }
  if (_TestMode) id = kSampleRewardedId;
  // The previous ad keeps its subscriptions: if it is on screen it still reports here.
  AM_rewardedAd = std::make_shared<sdks::admob::RewardedAd>(*id);
  auto video = std::make_shared<RewardedVideo>();
  admobRewardedVideo_ = video;
  engine::Ref<KavoAdsManager> self = this;
  sdks::admob::RewardedAd& ad = *AM_rewardedAd;
  ad.OnAdLoaded.Subscribe([self] {
    if (auto* m = self.Get()) m->HandleRewardedAdLoaded();
  });
  ad.OnAdFailedToLoad.Subscribe([self](sdks::admob::AdErrorEventArgs args) {
    if (auto* m = self.Get()) m->HandleRewardedAdFailedToLoad(args);
  });
  ad.OnAdOpening.Subscribe([self] {
    if (auto* m = self.Get()) m->HandleRewardedAdOpening();
  });
  ad.OnAdFailedToShow.Subscribe([self, video](sdks::admob::AdErrorEventArgs args) {
    if (auto* m = self.Get()) m->HandleRewardedAdFailedToShow(*video, args);
  });
  ad.OnUserEarnedReward.Subscribe([self, video](sdks::admob::Reward reward) {
    if (auto* m = self.Get()) m->HandleUserEarnedReward(*video, reward);
  });
  ad.OnAdClosed.Subscribe([self, video] {
    if (auto* m = self.Get()) m->HandleRewardedAdClosed(*video);
  });
  ad.LoadAd(sdks::admob::AdRequest{});
}

void KavoAdsManager::intializePlinthAds() {
  if (!ShouldProceedForAds()) return;
  const auto& id = _kavoAdNetworkIDS._plinthAppID;
  if (Empty(id)) {
    Trace("Plinth Ads ID Empty");
    return;
  }
  sdks::plinth::Advertisement::Initialize(*id, _TestMode);
  sdks::plinth::Advertisement::AddListener(this);
  plinthListening_ = true;
  sdks::plinth::Advertisement::Load(PlinthAdVideoPlacement);
  sdks::plinth::Advertisement::Load(PlinthAdRewardPlacement);
}

void KavoAdsManager::intializeKavoVrossPromotion() {
  if (!ShouldProceedForAds()) return;
  engine::Ref<KavoAdsManager> self = this;
  auto loaded = CrossPromoInterstitial::_onAdLoaded.Subscribe([self](std::string type) {
    if (auto* m = self.Get()) m->CrossPromoInterstitial__onAdLoaded(type);
  });
  auto opening = CrossPromoInterstitial::_onAdOpening.Subscribe([self](std::string type) {
    if (auto* m = self.Get()) m->CrossPromoInterstitial__onAdOpening(type);
  });
  auto closed = CrossPromoInterstitial::_onAdClosed.Subscribe([self](std::string type) {
    if (auto* m = self.Get()) m->CrossPromoInterstitial__onAdClosed(type);
  });
  unsubscribers_.push_back([loaded, opening, closed] {
    CrossPromoInterstitial::_onAdLoaded.Unsubscribe(loaded);
    CrossPromoInterstitial::_onAdOpening.Unsubscribe(opening);
    CrossPromoInterstitial::_onAdClosed.Unsubscribe(closed);
  });
  crossPromoSubscribed_ = true;
}

void KavoAdsManager::IntializeIronSource() {
  if (!ShouldProceedForAds()) return;
  const auto& key = _kavoAdNetworkIDS._ISAPPID;
  if (Empty(key)) {
    Trace("Iron Source App Id empty");
    return;
  }
  sdks::ironsource::IronSource::Agent().init(*key);
  IntializeISBanner();
  IntializeISInterstitial();
  IntializeISRewarded();
}

void KavoAdsManager::IntializeISBanner() {
  using sdks::ironsource::IronSourceBannerPosition;
  using sdks::ironsource::IronSourceEvents;
  const KavoBannerMediation banner = _kavoAdType ? _kavoAdType->_kavoBannerMediation : KavoBannerMediation{};
  if (!LedBy(banner, AdNetworkName::IRONSOURCE)) {
    Trace("Iron Source Banner ad not at No.1 in list");
    return;
  }
  engine::Ref<KavoAdsManager> self = this;
  auto loaded = IronSourceEvents::onBannerAdLoadedEvent.Subscribe([self] {
    if (auto* m = self.Get()) m->IronSourceEvents_onBannerAdLoadedEvent();
  });
  auto failed = IronSourceEvents::onBannerAdLoadFailedEvent.Subscribe([self](sdks::ironsource::IronSourceError e) {
    if (auto* m = self.Get()) m->IronSourceEvents_onBannerAdLoadFailedEvent(e.getDescription());
  });
  unsubscribers_.push_back([loaded, failed] {
    IronSourceEvents::onBannerAdLoadedEvent.Unsubscribe(loaded);
    IronSourceEvents::onBannerAdLoadFailedEvent.Unsubscribe(failed);
  });
  IronSourceBannerPosition position = IronSourceBannerPosition::BOTTOM;
  switch (banner._position) {
    case BannerPosition::Top:
    case BannerPosition::TopLeft:
    case BannerPosition::TopRight: position = IronSourceBannerPosition::TOP; break;
    default: position = IronSourceBannerPosition::BOTTOM; break;
  }
  isBannerRequested_ = true;
  sdks::ironsource::IronSource::Agent().loadBanner(sdks::ironsource::IronSourceBannerSize::BANNER, position);
}

void KavoAdsManager::IntializeISInterstitial() {
  using sdks::ironsource::IronSourceEvents;
  engine::Ref<KavoAdsManager> self = this;
  auto ready = IronSourceEvents::onInterstitialAdReadyEvent.Subscribe([self] {
    if (auto* m = self.Get()) m->IronSourceEvents_onInterstitialAdReadyEvent();
  });
  auto failed = IronSourceEvents::onInterstitialAdLoadFailedEvent.Subscribe([self](sdks::ironsource::IronSourceError e) {
    if (auto* m = self.Get()) m->IronSourceEvents_onInterstitialAdLoadFailedEvent(e.getDescription());
  });
  unsubscribers_.push_back([ready, failed] {
    IronSourceEvents::onInterstitialAdReadyEvent.Unsubscribe(ready);
    IronSourceEvents::onInterstitialAdLoadFailedEvent.Unsubscribe(failed);
  });
  sdks::ironsource::IronSource::Agent().loadInterstitial();
}

void KavoAdsManager::IntializeISRewarded() {
  using sdks::ironsource::IronSourceEvents;
  engine::Ref<KavoAdsManager> self = this;
  auto availability = IronSourceEvents::onRewardedVideoAvailabilityChangedEvent.Subscribe([self](bool available) {
    if (auto* m = self.Get()) m->IronSourceEvents_onRewardedVideoAvailabilityChangedEvent(available);
  });
  auto rewarded = IronSourceEvents::onRewardedVideoAdRewardedEvent.Subscribe([self](sdks::ironsource::IronSourcePlacement) {
    if (auto* m = self.Get()) m->IronSourceEvents_onRewardedVideoAdRewardedEvent();
  });
  auto failed = IronSourceEvents::onRewardedVideoAdShowFailedEvent.Subscribe([self](sdks::ironsource::IronSourceError e) {
    if (auto* m = self.Get()) m->IronSourceEvents_onRewardedVideoAdShowFailedEvent(e.getDescription());
  });
  unsubscribers_.push_back([availability, rewarded, failed] {
    IronSourceEvents::onRewardedVideoAvailabilityChangedEvent.Unsubscribe(availability);
    IronSourceEvents::onRewardedVideoAdRewardedEvent.Unsubscribe(rewarded);
    IronSourceEvents::onRewardedVideoAdShowFailedEvent.Unsubscribe(failed);
  });
}

void KavoAdsManager::UnsubscribeEverything() {
  for (auto& unsubscribe : unsubscribers_) unsubscribe();
  unsubscribers_.clear();
  if (plinthListening_) sdks::plinth::Advertisement::RemoveListener(this);
  plinthListening_ = false;
  OnDisable();
}

}  // namespace kavo
