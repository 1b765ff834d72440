/*
 * Rotates a list of promoted apps through one button, showing one icon at a time. Start hides the
 * widgets and subscribes to the icon-loaded event; a non-empty list then starts Rotate, which
 * reveals them and records the URL and package that OnClick uses. Two separate switches decide
 * whether the panel is seen: its scale, set by ShowIcons and HideIcons, and its active state,
 * which follows HideFlag. Both must be on.
 */
#include "crosspromo/cross_promo_client_controller.h"

#include "analytics/kavo_analytics.h"
#include "crosspromo/cross_promotion_server_controller.h"
#include "crosspromo/icon_animation.h"
#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "package/kavo_logs_manager.h"
#include "package/kavo_scene_lookup.h"

namespace kavo {

namespace {
engine::Ref<CrossPromoClientController> gInstance;
}  // namespace

CrossPromoClientController* CrossPromoClientController::Instance() { return detail::RecordedOrFound(gInstance); }

void CrossPromoClientController::Awake() {
  if (!detail::ClaimInstance(gInstance, *this)) {
    // Start returns early on this flag, so a duplicate adds no click listener and no subscription.
    duplicate_ = true;
    return;
  }
  HideFlag = false;
}

void CrossPromoClientController::Start() {
  if (duplicate_) return;
  // The callbacks hold a Ref and test it on each call, since a click or an event may come after
  // this object has gone.
  engine::Ref<CrossPromoClientController> self = this;
  if (engine::Button* button = _crossPromoBtn.Get())
    button->AddListener([self] {
      if (CrossPromoClientController* me = self.Get()) me->OnClick();
    });
  SetPanelScale(0);
  if (engine::GameObject* panel = _CrossPromoPannel.Get()) panel->SetActive(false);
  if (engine::Button* button = _crossPromoBtn.Get())
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) image->SetEnabled(false);
  if (engine::Image* badge = _Bagde.Get()) badge->SetEnabled(false);
  loadedToken_ = CrossPromotionServerController::_onCrossPromoIconLoaded.Subscribe([self](std::vector<AppDetails> apps) {
    if (CrossPromoClientController* me = self.Get()) me->CrossPromotionServerController__onCrossPromoIconLoaded(apps);
  });
}

void CrossPromoClientController::OnDestroy() {
  // Zero stands for no subscription, so there is nothing to undo if Start never subscribed.
  if (loadedToken_) CrossPromotionServerController::_onCrossPromoIconLoaded.Unsubscribe(loadedToken_);
  loadedToken_ = 0;
}

void CrossPromoClientController::CrossPromotionServerController__onCrossPromoIconLoaded(const std::vector<AppDetails>& apps) {
  KavoLogsManager::DebugLog(*this, "onCrossPromoIconLoaded");
  if (apps.empty()) return;
  // A later list replaces the one rotating now rather than rotating beside it.
  if (rotation_) StopRoutine(rotation_);
  rotation_ = StartRoutine(Rotate(apps));
}

// The list is taken by value because the coroutine outlives the event call that passed it and
// reads it again after each wait.
engine::Routine CrossPromoClientController::Rotate(std::vector<AppDetails> apps) {
  for (;;) {
    engine::Image* buttonImage = nullptr;
    if (engine::Button* button = _crossPromoBtn.Get()) buttonImage = button->gameObject().GetComponent<engine::Image>();
    if (buttonImage) buttonImage->SetEnabled(true);
    if (engine::Image* badge = _Bagde.Get()) badge->SetEnabled(true);
    // Tested on every turn, so a panel closed by HideBtnClick stays closed while the rotation goes
    // on beneath it.
    if (!HideFlag)
      if (engine::GameObject* panel = _CrossPromoPannel.Get()) panel->SetActive(true);
    if (engine::Button* button = _crossPromoBtn.Get())
      if (auto* anim = button->gameObject().GetComponent<IconAnimation>()) anim->Play(IconAnimation::kIconAnim);
    // The index outlives a replaced list: if it stands at 4 and the new list has 2 apps, it
    // restarts at 0.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(apps.size())) currentIndex = 0;
    const AppDetails& app = apps[currentIndex];
    if (buttonImage) buttonImage->sprite = app.icon;
    currentURL = app.url;
    currentPackage = app.packageName;
    // From here the index names the next app, not the one on show, which is why the URL and
    // package are kept apart for OnClick.
    ++currentIndex;
    if (currentIndex >= static_cast<int>(apps.size())) currentIndex = 0;
    co_await engine::Seconds(kRotationSeconds);
  }
}

void CrossPromoClientController::ShowIcons(ScreeName _screenName) {
  const int screen = static_cast<int>(_screenName);
  // A screen without a model keeps the previous layout, yet the panel is still scaled up below.
  if (screen >= 0 && screen < kScreenCount && screen < static_cast<int>(_crossPromoModel.size())) {
    const CrossPromoModel& m = _crossPromoModel[screen];
    if (engine::GameObject* hide = _hideButton.Get()) hide->SetActive(m.hideButtonShowstatus == StatusOfCrossButtonShow::YES);
    if (engine::GameObject* panel = _CrossPromoPannel.Get())
      if (auto* rect = panel->GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = {m.iconPosition.x, m.iconPosition.y};
        rect->size = m.iconSize;
      }
  }
  SetPanelScale(1);
}

void CrossPromoClientController::HideIcons() { SetPanelScale(0); }

void CrossPromoClientController::OnClick() {
  Analytics::LogEvent("cp_icon_clk_" + currentPackage);
  // An app without a URL still has its click logged.
  if (!currentURL.empty()) engine::Application::OpenURL(currentURL);
}

void CrossPromoClientController::HideBtnClick() {
  // ShowIcons does not clear this; ShowIconsAfterHiddenInterval does.
  HideFlag = true;
  if (engine::GameObject* panel = _CrossPromoPannel.Get()) panel->SetActive(false);
}

void CrossPromoClientController::ShowIconsAfterHiddenInterval() {
  HideFlag = false;
  if (engine::GameObject* panel = _CrossPromoPannel.Get()) panel->SetActive(true);
}

void CrossPromoClientController::SetPanelScale(float s) {
  if (engine::GameObject* panel = _CrossPromoPannel.Get())
    if (auto* rect = panel->GetComponent<engine::RectTransform>()) rect->scale = {s, s};
}

}  // namespace kavo
