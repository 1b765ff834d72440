// The network adapters of the ads manager. No network is wired yet: nothing can be shown, so
// every request walks its whole list and ends as when no network has an ad ready.
#include "ads/kavo_ads_manager.h"

namespace kavo {

bool KavoAdsManager::showAdmobInterstitial() { return false; }
bool KavoAdsManager::ShowPlinthInterstitial() { return false; }
bool KavoAdsManager::ShowKavoAdsInterstitial() { return false; }
bool KavoAdsManager::ShowISInterstitial() { return false; }
bool KavoAdsManager::showAdmobRewardedAds() { return false; }
bool KavoAdsManager::ShowPlinthRewardedAds() { return false; }
bool KavoAdsManager::ShowISRewarded() { return false; }

void KavoAdsManager::RequestAdmobInterstitial() {}
void KavoAdsManager::RequestPlinthInterstitial() {}
void KavoAdsManager::RequestISInterstitial() {}
void KavoAdsManager::RequestAdmobRewardedVideo() {}
void KavoAdsManager::RequestPlinthRewardedAds() {}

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
