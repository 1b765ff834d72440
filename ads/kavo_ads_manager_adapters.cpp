// The networks' named operations and handlers on the manager, each forwarded to the adapter that
// implements it (ads/networks/). The manager itself reaches the networks through AdNetwork.
#include "ads/kavo_ads_manager.h"

namespace kavo {

// The returned bool is the adapter's own answer, passed back unchanged. _AllEnabled is not read on
// this path, so any check of it belongs to the caller or to the adapter.
bool KavoAdsManager::showAdmobInterstitial() { return Adapter<AdmobNetwork>().showAdmobInterstitial(); }
bool KavoAdsManager::showAdmobRewardedAds() { return Adapter<AdmobNetwork>().showAdmobRewardedAds(); }
// The rewarded counterpart, RequestAdmobRewardedVideo, is defined with the start-up steps in
// ads/kavo_ads_manager_startup.cpp, so a change to how AdMob requests are forwarded has to cover
// both places.
void KavoAdsManager::RequestAdmobBanner() { Adapter<AdmobNetwork>().RequestAdmobBanner(); }
void KavoAdsManager::RequestAdmobInterstitial() { Adapter<AdmobNetwork>().RequestAdmobInterstitial(); }

void KavoAdsManager::HandleRewardedAdLoaded() { Adapter<AdmobNetwork>().HandleRewardedAdLoaded(); }
void KavoAdsManager::HandleRewardedAdFailedToLoad(const sdks::admob::AdErrorEventArgs& args) {
  Adapter<AdmobNetwork>().HandleRewardedAdFailedToLoad(args);
}
void KavoAdsManager::HandleRewardedAdOpening() { Adapter<AdmobNetwork>().HandleRewardedAdOpening(); }
// The video travels as a non-const reference, so the adapter works on the caller's own object and
// not on a copy; the error arguments are const.
void KavoAdsManager::HandleRewardedAdFailedToShow(RewardedVideo& video, const sdks::admob::AdErrorEventArgs& args) {
  Adapter<AdmobNetwork>().HandleRewardedAdFailedToShow(video, args);
}
void KavoAdsManager::HandleUserEarnedReward(RewardedVideo& video, const sdks::admob::Reward& args) {
  Adapter<AdmobNetwork>().HandleUserEarnedReward(video, args);
}
void KavoAdsManager::HandleRewardedAdClosed(RewardedVideo& video) { Adapter<AdmobNetwork>().HandleRewardedAdClosed(video); }

bool KavoAdsManager::ShowPlinthInterstitial() { return Adapter<PlinthNetwork>().ShowPlinthInterstitial(); }
bool KavoAdsManager::ShowPlinthRewardedAds() { return Adapter<PlinthNetwork>().ShowPlinthRewardedAds(); }
void KavoAdsManager::RequestPlinthInterstitial() { Adapter<PlinthNetwork>().RequestPlinthInterstitial(); }
void KavoAdsManager::RequestPlinthRewardedAds() { Adapter<PlinthNetwork>().RequestPlinthRewardedAds(); }

bool KavoAdsManager::ShowISInterstitial() { return Adapter<IronSourceNetwork>().ShowISInterstitial(); }
bool KavoAdsManager::ShowISRewarded() { return Adapter<IronSourceNetwork>().ShowISRewarded(); }
void KavoAdsManager::RequestISInterstitial() { Adapter<IronSourceNetwork>().RequestISInterstitial(); }
void KavoAdsManager::RequestISRewarded() { Adapter<IronSourceNetwork>().RequestISRewarded(); }

void KavoAdsManager::IronSourceEvents_onBannerAdLoadedEvent() { Adapter<IronSourceNetwork>().IronSourceEvents_onBannerAdLoadedEvent(); }
// The description is handed on by reference and not stored here, so it has to stay alive for the
// length of the call, and an adapter that needs it later must take its own copy.
void KavoAdsManager::IronSourceEvents_onBannerAdLoadFailedEvent(const std::string& description) {
  Adapter<IronSourceNetwork>().IronSourceEvents_onBannerAdLoadFailedEvent(description);
}
void KavoAdsManager::IronSourceEvents_onInterstitialAdReadyEvent() {
  Adapter<IronSourceNetwork>().IronSourceEvents_onInterstitialAdReadyEvent();
}
void KavoAdsManager::IronSourceEvents_onInterstitialAdLoadFailedEvent(const std::string& description) {
  Adapter<IronSourceNetwork>().IronSourceEvents_onInterstitialAdLoadFailedEvent(description);
}
// Both values are forwarded and repeats are not filtered: true, true, false makes three adapter
// calls.
void KavoAdsManager::IronSourceEvents_onRewardedVideoAvailabilityChangedEvent(bool available) {
  Adapter<IronSourceNetwork>().IronSourceEvents_onRewardedVideoAvailabilityChangedEvent(available);
}
void KavoAdsManager::IronSourceEvents_onRewardedVideoAdRewardedEvent() {
  Adapter<IronSourceNetwork>().IronSourceEvents_onRewardedVideoAdRewardedEvent();
}
void KavoAdsManager::IronSourceEvents_onRewardedVideoAdShowFailedEvent(const std::string& description) {
  Adapter<IronSourceNetwork>().IronSourceEvents_onRewardedVideoAdShowFailedEvent(description);
}

// Interstitial is the one ad kind forwarded for this network, which agrees with HasAdapter in
// ads/mediation_preview.cpp: for KAVOADS, "interstitial" gives true and "rewarded" gives false.
bool KavoAdsManager::ShowKavoAdsInterstitial() { return Adapter<KavoAdsNetwork>().ShowKavoAdsInterstitial(); }
// The type text is not compared with anything before it is forwarded, so any selection by type has
// to happen in the adapter.
void KavoAdsManager::CrossPromoInterstitial__onAdLoaded(const std::string& type) {
  Adapter<KavoAdsNetwork>().CrossPromoInterstitial__onAdLoaded(type);
}
void KavoAdsManager::CrossPromoInterstitial__onAdOpening(const std::string& type) {
  Adapter<KavoAdsNetwork>().CrossPromoInterstitial__onAdOpening(type);
}
void KavoAdsManager::CrossPromoInterstitial__onAdClosed(const std::string& type) {
  Adapter<KavoAdsNetwork>().CrossPromoInterstitial__onAdClosed(type);
}

}  // namespace kavo
