/*
 * Builds a screen of three cards on one canvas, each card carrying a demo component whose
 * operations its buttons call. Plain buttons bind a member function directly, while event buttons
 * pass themselves to the component so that it can take the event from the object's name. Each
 * panel adds its component before its buttons, because the handlers are bound to that component.
 */
#include "scenes/kavo_demo_scene.h"

#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/ui/ui_builder.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "native/kavo_all_plugins_demo.h"
#include "native/kavo_analytics_demo.h"
#include "native/kavo_native_popup_example.h"
#include "scenes/menu_style.h"
#include "scenes/persistent_objects.h"

namespace rescue::scenes {

using namespace menu;

namespace {

constexpr Vec2 kDemoButton{250, 48};

// A button named after the analytics event it logs: its handler hands the button itself to
// `op`, which logs the button object's name.
template <typename Demo>
void EventButton(GameObject& parent, Demo& demo, const std::string& event, Vec2 pos) {
  // The handler is left empty here because the real one needs the button itself, which exists only
  // once MenuButton has returned it.
  engine::Button& button = MenuButton(parent, "FlurryEventsBtnClick_" + event, event, kTopLeft, pos, kDemoButton, kPlain, {});
  // Both objects are held through Ref rather than a plain reference, so a click after the demo
  // component is gone does nothing.
  button.AddListener([ref = engine::Ref<Demo>(demo), self = engine::Ref<engine::Button>(button)] {
    if (Demo* live = ref.Get()) live->FlurryEventsBtnClick(self.Get());
  });
}

// One row of the button table: `name` becomes the object's name, `label` the text on it and `call`
// the member function a click runs.
struct Op {
  const char* name;
  const char* label;
  void (kavo::KavoAllPluginsDemo::*call)();
  Color color;
};

void AllPluginsPanel(GameObject& canvas) {
  GameObject& card = Card(canvas, "KavoAllPluginsDemo", kTopLeft, {400, 375}, {760, 650});
  auto& demo = card.AddComponent<kavo::KavoAllPluginsDemo>();
  Caption(card, "title", "ADS AND ANALYTICS", kTop, {0, 30}, {700, 40}, 28, kGoldInk);
  demo.totalCoins = &Caption(card, "totalCoins", "Total Coins: 0", kTop, {0, 70}, {700, 36}, 24, kInk);
  // The result says whether there was a controller to ask, so the demo can tell an absent one from
  // icons that were requested.
  demo.showCrossPromoIcons = [] {
    kavo::CrossPromoClientController* icons = kavo::CrossPromoClientController::Instance();
    if (icons) icons->ShowIcons(kavo::ScreeName::MainMenu);
    return icons != nullptr;
  };

  using D = kavo::KavoAllPluginsDemo;
  const std::vector<Op> ops = {
      {"showBanner", "SHOW BANNER", &D::showBanner, kPlain},
      {"hideBanner", "HIDE BANNER", &D::hideBanner, kPlain},
      {"destroyBanner", "DESTROY BANNER", &D::destroyBanner, kBack},
      {"showInterstitialMainMenu", "INTERSTITIAL: MENU", &D::showInterstitialMainMenu, kGo},
      {"showInterstitialExit", "INTERSTITIAL: EXIT", &D::showInterstitialExit, kGo},
      {"showInterstitialStore", "INTERSTITIAL: STORE", &D::showInterstitialStore, kGo},
      {"showCrossPromoInterstitial", "HOUSE INTERSTITIAL", &D::showCrossPromoInterstitial, kGo},
      {"showRewardedMainMenuVideo", "REWARDED: MENU", &D::showRewardedMainMenuVideo, kCash},
      {"showRewardedStoreVideo", "REWARDED: STORE", &D::showRewardedStoreVideo, kCash},
      {"requestInterstitial", "REQUEST INTERSTITIAL", &D::requestInterstitial, kBack},
      {"showInterstitialCallback", "INTERSTITIAL CALLBACK", &D::showInterstitialCallback, kBack},
      {"requestRewardedVideo", "REQUEST REWARDED", &D::requestRewardedVideo, kBack},
      {"ShowCrossPromoiconsWithXButton", "CROSS PROMO ICONS", &D::ShowCrossPromoiconsWithXButton, kPlain},
  };
  // Two columns below the coins.
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const float x = i % 2 == 0 ? 190.f : 570.f;
    // Two buttons share a row because i / 2 drops the remainder: index 5 goes right at x 570, y
    // 130 + 62 * 2 = 254. Rows 62 apart leave 14 between buttons 48 high.
    const float y = 130.f + 62.f * static_cast<float>(i / 2);
    MenuButton(card, ops[i].name, ops[i].label, kTopLeft, {x, y}, kDemoButton, ops[i].color, Call(demo, ops[i].call));
  }
  // The 13 operations end with index 12 on the left of row 6, so this button takes the free place
  // beside it at y 502. A fourteenth operation would land on the same spot.
  EventButton(card, demo, "demo_event", {570, 130.f + 62.f * 6});
}

void AnalyticsPanel(GameObject& canvas) {
  GameObject& card = Card(canvas, "KavoAnalyticsDemo", kTopLeft, {1030, 230}, {460, 360});
  auto& demo = card.AddComponent<kavo::KavoAnalyticsDemo>();
  Caption(card, "title", "ANALYTICS EVENTS", kTop, {0, 30}, {420, 40}, 28, kGoldInk);
  // The string is both the label and the end of the object's name, so changing the wording also
  // changes the event.
  EventButton(card, demo, "level_start", {230, 110});
  EventButton(card, demo, "level_end", {230, 180});
  EventButton(card, demo, "purchase", {230, 250});
}

void NativePopupPanel(GameObject& canvas) {
  GameObject& card = Card(canvas, "KavoNativePopup_Example", kTopLeft, {1030, 560}, {460, 260});
  auto& demo = card.AddComponent<kavo::KavoNativePopup_Example>();
  Caption(card, "title", "NATIVE ALERT", kTop, {0, 30}, {420, 40}, 28, kGoldInk);
  MenuButton(card, "showPopup", "SHOW POPUP", kTopLeft, {230, 130}, kDemoButton, kGo,
             Call(demo, &kavo::KavoNativePopup_Example::showPopup));
}

}  // namespace

void BuildKavoDemoScene(engine::Scene& scene) {
  AddPersistentObjects(scene);
  scene.CreateObject("demoCamera").AddComponent<engine::Camera>().background = kScreen;

  GameObject& canvas = engine::UiCanvas(scene, "KavoDemoCanvas");
  AllPluginsPanel(canvas);
  AnalyticsPanel(canvas);
  NativePopupPanel(canvas);
}

}  // namespace rescue::scenes
