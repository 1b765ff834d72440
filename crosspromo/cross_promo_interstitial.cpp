/*
 * Presents one promoted app at a time on a full-screen panel and steps through the list with each
 * close or click. Start subscribes to the server controller's notification; its handler stores the
 * apps, sets how many steps they are good for and calls ShowCurrent. ShowCurrent copies the
 * current app's picture to the panel and its link and package into the fields that
 * showInterstitial and OnClick read. Both ways out of the panel end in populateButtonData, so the
 * next app is prepared while the panel is hidden.
 */
#include "crosspromo/cross_promo_interstitial.h"

#include "analytics/kavo_analytics.h"
#include "crosspromo/cross_promotion_server_controller.h"
#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "package/kavo_logs_manager.h"
#include "package/kavo_scene_lookup.h"
#include "sdks/ad_stage.h"

namespace kavo {

namespace {
engine::Ref<CrossPromoInterstitial> gInstance;
}  // namespace

CrossPromoInterstitial* CrossPromoInterstitial::Instance() { return detail::RecordedOrFound(gInstance); }

void CrossPromoInterstitial::Awake() {
  // A component that cannot claim the instance only marks itself; Start then returns before it
  // adds a listener or a subscription, so arrivals and presses are not handled twice.
  if (!detail::ClaimInstance(gInstance, *this)) {
    duplicate_ = true;
    return;
  }
}

void CrossPromoInterstitial::Start() {
  if (duplicate_) return;
  _crossPromoAppsData.clear();
  // The callbacks hold this reference instead of a bare pointer and look the component up at each
  // call, so a call after it is gone does nothing.
  engine::Ref<CrossPromoInterstitial> self = this;
  if (engine::Button* install = _installButton.Get())
    install->AddListener([self] {
      if (CrossPromoInterstitial* me = self.Get()) me->OnClick();
    });
  loadedToken_ = CrossPromotionServerController::_onInterstitialLoaded.Subscribe([self](std::vector<AppDetails> apps) {
    if (CrossPromoInterstitial* me = self.Get()) me->CrossPromotionServerController__onInterstitialLoaded(apps);
  });
}

void CrossPromoInterstitial::OnDestroy() {
  // Zero means there is no subscription, as on a duplicate whose Start returned early.
  if (loadedToken_) CrossPromotionServerController::_onInterstitialLoaded.Unsubscribe(loadedToken_);
  loadedToken_ = 0;
}

void CrossPromoInterstitial::CrossPromotionServerController__onInterstitialLoaded(const std::vector<AppDetails>& apps) {
  KavoLogsManager::DebugLog(*this, "CrossPromotionServerController__onInterstitialLoaded()");
  if (_onAdLoaded.HasSubscribers()) _onAdLoaded.Raise("Interstitial");
  _isLoaded = !apps.empty();
  // Two steps per app: three apps give 6.
  maxCount = 2 * static_cast<int>(apps.size());
  _crossPromoAppsData = apps;
  // The index survives from one list to the next. If it stood at 4 and three apps arrive, it goes
  // back to 0 instead of pointing past the end.
  if (currentIndex >= static_cast<int>(_crossPromoAppsData.size())) currentIndex = 0;
  ShowCurrent();
}

void CrossPromoInterstitial::ShowCurrent() {
  if (currentIndex < 0 || currentIndex >= static_cast<int>(_crossPromoAppsData.size())) return;
  const AppDetails& app = _crossPromoAppsData[currentIndex];
  if (engine::Image* image = _adImage.Get()) image->sprite = app.icon;
  currentURL = app.url;
  currentPackage = app.packageName;
}

void CrossPromoInterstitial::showInterstitial() {
  if (!_isLoaded) return;
  if (_onAdOpening.HasSubscribers()) _onAdOpening.Raise("video");
  showing_ = true;
  if (engine::GameObject* panel = _interstitialPanel.Get()) panel->SetActive(true);
  sdks::AdStage::CountHouseInterstitial();
  Analytics::LogEvent("cp_inter_Impr_" + currentPackage);
}

void CrossPromoInterstitial::hideInterstitial() {
  if (_onAdClosed.HasSubscribers()) _onAdClosed.Raise("video");
  showing_ = false;
  if (engine::GameObject* panel = _interstitialPanel.Get()) panel->SetActive(false);
  populateButtonData();
}

void CrossPromoInterstitial::OnClick() {
  Analytics::LogEvent("cp_inter_clk_" + currentPackage);
  if (!currentURL.empty()) engine::Application::OpenURL(currentURL);
  if (_onAdClosed.HasSubscribers()) _onAdClosed.Raise("video");
  showing_ = false;
  if (engine::GameObject* panel = _interstitialPanel.Get()) panel->SetActive(false);
  // Stepping comes last because ShowCurrent overwrites currentURL and currentPackage, which the
  // event and the store link above need for the app that was pressed.
  populateButtonData();
}

void CrossPromoInterstitial::populateButtonData() {
  ++imprCount;
  // With two apps maxCount is 4: from a fresh start the index goes 0, 1, 0, 1, and the fourth step
  // clears _isLoaded. The index still moves on after that.
  if (imprCount >= maxCount) _isLoaded = false;
  ++currentIndex;
  if (currentIndex >= static_cast<int>(_crossPromoAppsData.size())) currentIndex = 0;
  ShowCurrent();
}

std::shared_ptr<engine::Sprite> CrossPromoInterstitial::getSpriteforPackage(const std::string& packageName) const {
  if (!_crossPromoAppsData.empty() && _crossPromoAppsData.front().packageName == packageName)
    return _crossPromoAppsData.front().icon;
  return nullptr;
}

}  // namespace kavo
