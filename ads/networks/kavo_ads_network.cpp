/*
 * Presents the cross-promotion interstitial as one more ad network and moves the banners out of
 * its way. Initialisation subscribes to three static events and stores one closure that undoes all
 * three. A show passes the host's gate and the readiness check, hides the banners and starts the
 * interstitial; the closed event later brings the banners back.
 */
#include "ads/networks/kavo_ads_network.h"

#include "crosspromo/cross_promo_interstitial.h"

namespace kavo {

bool KavoAdsNetwork::Ready(AdKind kind) const {
  const CrossPromoInterstitial* house = CrossPromoInterstitial::Instance();
  return kind == AdKind::Interstitial && house && house->isLoaded();
}

void KavoAdsNetwork::Shutdown() {
  for (auto& unsubscribe : unsubscribers_) unsubscribe();
  unsubscribers_.clear();
}

void KavoAdsNetwork::intializeKavoVrossPromotion() {
  if (!host_.ShouldProceedForAds()) return;
  engine::Ref<engine::Object> guard = host_.lifeGuard();
  // Each handler captures a bare `this`, so it tests the host's guard object before touching the
  // adapter.
  auto loaded = CrossPromoInterstitial::_onAdLoaded.Subscribe([guard, this](std::string type) {
    if (guard) CrossPromoInterstitial__onAdLoaded(type);
  });
  auto opening = CrossPromoInterstitial::_onAdOpening.Subscribe([guard, this](std::string type) {
    if (guard) CrossPromoInterstitial__onAdOpening(type);
  });
  auto closed = CrossPromoInterstitial::_onAdClosed.Subscribe([guard, this](std::string type) {
    if (guard) CrossPromoInterstitial__onAdClosed(type);
  });
  unsubscribers_.push_back([loaded, opening, closed] {
    CrossPromoInterstitial::_onAdLoaded.Unsubscribe(loaded);
    CrossPromoInterstitial::_onAdOpening.Unsubscribe(opening);
    CrossPromoInterstitial::_onAdClosed.Unsubscribe(closed);
  });
}

bool KavoAdsNetwork::ShowKavoAdsInterstitial() {
  if (!host_.ShouldProceedForAds()) return false;
  if (!Ready(AdKind::Interstitial)) {
    host_.Trace("KavoAd Ad not available");
    return false;
  }
  // The banners go before the interstitial starts. The flag is read afresh on close, so a change
  // made while the ad is up decides whether they return.
  if (!host_.isDevBannerHide()) host_.HideBannersForHouseAd();
  CrossPromoInterstitial::Instance()->showInterstitial();
  return true;
}

void KavoAdsNetwork::CrossPromoInterstitial__onAdLoaded(const std::string& type) { host_.Trace("_onAdLoaded: " + type); }

void KavoAdsNetwork::CrossPromoInterstitial__onAdOpening(const std::string&) {}

void KavoAdsNetwork::CrossPromoInterstitial__onAdClosed(const std::string&) {
  if (!host_.isDevBannerHide()) host_.ShowBannersAfterHouseAd();
}

}  // namespace kavo
