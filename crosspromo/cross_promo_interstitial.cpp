#include "crosspromo/cross_promo_interstitial.h"

#include "ads/kavo_scene_lookup.h"
#include "sdks/ad_stage.h"

namespace kavo {

namespace {
engine::Ref<CrossPromoInterstitial> gInstance;
}  // namespace

CrossPromoInterstitial* CrossPromoInterstitial::Instance() {
  if (CrossPromoInterstitial* recorded = gInstance.Get(); detail::IsLive(recorded)) return recorded;
  CrossPromoInterstitial* found = detail::FindLiveInLoadedScenes<CrossPromoInterstitial>();
  gInstance = found;
  if (found) detail::KeepAcrossSceneLoads(*found);
  return found;
}

void CrossPromoInterstitial::Awake() {
  CrossPromoInterstitial* recorded = gInstance.Get();
  if (detail::IsLive(recorded) && recorded != this) {
    if (engine::Engine* current = engine::Engine::TryCurrent()) current->Destroy(&gameObject());
    return;
  }
  gInstance = this;
  detail::KeepAcrossSceneLoads(*this);
}

void CrossPromoInterstitial::showInterstitial() {
  if (!_isLoaded) return;
  if (_onAdOpening.HasSubscribers()) _onAdOpening.Raise("video");
  panelShowing_ = true;
  sdks::AdStage::CountHouseInterstitial();
}

void CrossPromoInterstitial::hideInterstitial() {
  if (_onAdClosed.HasSubscribers()) _onAdClosed.Raise("video");
  panelShowing_ = false;
  populateButtonData();
}

void CrossPromoInterstitial::OnPicturesLoaded(int appCount) {
  if (appCount <= 0) return;
  if (_onAdLoaded.HasSubscribers()) _onAdLoaded.Raise("Interstitial");
  _isLoaded = true;
  imprCount = 0;
  maxCount = 2 * appCount;
}

void CrossPromoInterstitial::populateButtonData() {
  ++imprCount;
  if (imprCount >= maxCount) _isLoaded = false;
}

}  // namespace kavo
