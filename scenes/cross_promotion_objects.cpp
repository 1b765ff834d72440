/*
 * Builds the house-ad objects and wires them to the components that run them.
 * AddCrossPromotionIfMissing first points the menu's icon hooks at the current controller, then
 * returns the live object or creates the fetcher, the controller and the icon's widgets.
 * AddHouseInterstitialPanel makes the full-screen panel for an interstitial the caller supplies.
 * Widgets are handed over through the components' public fields, so a new widget needs its field
 * set here.
 */
#include "scenes/cross_promotion_objects.h"

#include "crosspromo/cross_promotion_server_controller.h"
#include "crosspromo/icon_animation.h"
#include "engine/ui/ui_builder.h"
#include "menus/cross_promo_icons.h"
#include "scenes/menu_style.h"

namespace rescue::scenes {

using namespace menu;
using kavo::CrossPromoModel;
using kavo::ScreeName;
using kavo::StatusOfCrossButtonShow;

namespace {

constexpr int kIconCanvasOrder = 20;          // over the menus, under the wallet's panels
constexpr int kInterstitialCanvasOrder = 40;  // over every scene's panels, under a test ad
constexpr Vec2 kPanelSize{150, 150};
constexpr Vec2 kIconButtonSize{130, 130};
constexpr Vec2 kHousePictureSize{1040, 560};
constexpr Color kBadgeRed{0.86f, 0.18f, 0.2f, 1};
constexpr Color kHouseBackdrop{0.02f, 0.03f, 0.05f, 0.96f};

// The button keeps a Ref, not a plain reference, so a click after the component is gone finds null
// and does nothing.
template <typename C, typename F>
std::function<void()> Call(C& component, F member) {
  engine::Ref<C> self = &component;
  return [self, member] {
    if (C* c = self.Get()) (c->*member)();
  };
}

void InstallMenuHooks() {
  // Both hooks look the controller up at call time, so they follow a rebuilt one and do nothing
  // while none exists. A screen name that does not parse is passed on as -1 rather than dropped.
  CrossPromoIcons::show = [](std::string_view screen) {
    if (auto* icons = kavo::CrossPromoClientController::Instance())
      icons->ShowIcons(kavo::ParseScreeName(screen).value_or(static_cast<ScreeName>(-1)));
  };
  CrossPromoIcons::hide = [] {
    if (auto* icons = kavo::CrossPromoClientController::Instance()) icons->HideIcons();
  };
}

}  // namespace

// MainMenu has to stay first: AddCrossPromotionIfMissing takes front() as the panel's starting
// position and size.
std::vector<CrossPromoModel> CrossPromoPlacements() {
  return {
      CrossPromoModel{ScreeName::MainMenu, StatusOfCrossButtonShow::YES, {130, 390, 0}, kPanelSize},
      CrossPromoModel{ScreeName::Loading, StatusOfCrossButtonShow::NO, {1150, 600, 0}, {120, 120}},
      CrossPromoModel{ScreeName::GamePlay, StatusOfCrossButtonShow::YES, {80, 200, 0}, {110, 110}},
      CrossPromoModel{ScreeName::ItemSelection, StatusOfCrossButtonShow::YES, {1160, 200, 0}, {120, 120}},
  };
}

engine::GameObject& AddCrossPromotionIfMissing(engine::Scene& scene) {
  InstallMenuHooks();
  // A controller whose object is already marked for destruction counts as missing; otherwise the
  // caller would get an object about to vanish. The hooks are set before this, so both paths have
  // them.
  if (auto* live = kavo::CrossPromoClientController::Instance(); live && !live->gameObject().pendingDestroy())
    return live->gameObject().Root();

  GameObject& root = scene.CreateObject(kCrossPromotionName);
  auto& icons = root.AddComponent<kavo::CrossPromoClientController>();
  auto& fetch = root.AddComponent<kavo::CrossPromotionServerController>();
  icons._crossPromoModel = CrossPromoPlacements();

  GameObject& canvas = root.CreateChild("crossPromoCanvas");
  engine::UiPlace(canvas, kMid, {}, kFullScreen);
  canvas.AddComponent<engine::Canvas>().sortOrder = kIconCanvasOrder;

  const CrossPromoModel& home = icons._crossPromoModel.front();
  // A clear holder: the button and the badge paint, the panel itself does not.
  GameObject& panel = engine::UiPanel(canvas, "_CrossPromoPannel", kTopLeft, {home.iconPosition.x, home.iconPosition.y},
                                      home.iconSize, Color{0, 0, 0, 0});
  icons._CrossPromoPannel = &panel;

  engine::Button& button = engine::UiButton(panel, "OnClick", "", kMid, {}, kIconButtonSize);
  // Until an icon arrives the button's image is off; then it shows the icon untinted.
  button.gameObject().GetComponent<engine::Image>()->color = Color::White();
  // The animation is added first because its growth sets the icon size below: with a growth of
  // 0.1, the 130 button would need a picture of 143.
  const auto& pop = button.gameObject().AddComponent<kavo::IconAnimation>();
  // The pictures are kept no larger than they are drawn: the icon at the top of its pop.
  fetch.iconDrawnSize = kIconButtonSize * (1 + pop.growth);
  fetch.interstitialDrawnSize = kHousePictureSize;
  icons._crossPromoBtn = &button;

  GameObject& badge = engine::UiPanel(panel, "_Bagde", kTopRight, {-18, 18}, {44, 28}, kBadgeRed);
  engine::UiText(badge, "Text", "AD", kMid, {}, {44, 28}, 18);
  icons._Bagde = badge.GetComponent<engine::Image>();

  engine::Button& hide = MenuButton(panel, "HideBtnClick", "x", kTopLeft, {14, 14}, {30, 30}, kBack,
                                    Call(icons, &kavo::CrossPromoClientController::HideBtnClick));
  icons._hideButton = &hide.gameObject();
  return root;
}

void AddHouseInterstitialPanel(engine::GameObject& root, kavo::CrossPromoInterstitial& interstitial) {
  GameObject& canvas = root.CreateChild("crossPromoInterstitialCanvas");
  engine::UiPlace(canvas, kMid, {}, kFullScreen);
  canvas.AddComponent<engine::Canvas>().sortOrder = kInterstitialCanvasOrder;

  GameObject& panel = engine::UiPanel(canvas, "_interstitialPanel", kMid, {}, kFullScreen, kHouseBackdrop);
  interstitial._interstitialPanel = &panel;
  GameObject& picture = engine::UiPanel(panel, "_adImage", kMid, {0, -40}, kHousePictureSize);
  interstitial._adImage = picture.GetComponent<engine::Image>();
  // INSTALL is built with an empty action and handed over as a button, unlike the close control,
  // which is wired here.
  interstitial._installButton = &MenuButton(panel, "OnClick", "INSTALL", kBottom, {0, -50}, {320, 70}, kGo, {});
  MenuButton(panel, "hideInterstitial", "X", kTopRight, {-40, 40}, {56, 56}, kBack,
             Call(interstitial, &kavo::CrossPromoInterstitial::hideInterstitial));
  // Hidden once its parts are wired, so the panel stays off the screen until something activates
  // it.
  panel.SetActive(false);
}

}  // namespace rescue::scenes
