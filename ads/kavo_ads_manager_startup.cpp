// Network initialisation of the ads manager: run once the configuration event says a complete
// mediation document was applied. Each network's adapter sets itself up (ads/networks/); each of
// its steps checks its own id first, and in test mode the AdMob ids that are configured are
// replaced by AdMob's published sample ids just before use.
#include "ads/kavo_ads_manager.h"

namespace kavo {

void KavoAdsManager::IntializeAdnetworks() {
  if (!_AllEnabled) return;
  // Independent of one another: a network without its id does not stop the next.
  for (const auto& network : networks_) network->Initialise();
}

void KavoAdsManager::initializeAdmob() { Adapter<AdmobNetwork>().initializeAdmob(); }
void KavoAdsManager::intializeAdmobAppID() { Adapter<AdmobNetwork>().intializeAdmobAppID(); }
void KavoAdsManager::intializeAdmobBanner() { Adapter<AdmobNetwork>().intializeAdmobBanner(); }
void KavoAdsManager::intializeAdmobInterstitial() { Adapter<AdmobNetwork>().intializeAdmobInterstitial(); }
void KavoAdsManager::RequestAdmobRewardedVideo() { Adapter<AdmobNetwork>().RequestAdmobRewardedVideo(); }
void KavoAdsManager::intializePlinthAds() { Adapter<PlinthNetwork>().intializePlinthAds(); }
void KavoAdsManager::intializeKavoVrossPromotion() { Adapter<KavoAdsNetwork>().intializeKavoVrossPromotion(); }
void KavoAdsManager::IntializeIronSource() { Adapter<IronSourceNetwork>().IntializeIronSource(); }
void KavoAdsManager::IntializeISBanner() { Adapter<IronSourceNetwork>().IntializeISBanner(); }
void KavoAdsManager::IntializeISInterstitial() { Adapter<IronSourceNetwork>().IntializeISInterstitial(); }
void KavoAdsManager::IntializeISRewarded() { Adapter<IronSourceNetwork>().IntializeISRewarded(); }

}  // namespace kavo
