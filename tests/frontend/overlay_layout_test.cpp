// Where the package's overlay sits in windows of several shapes, and who gets a click: the ad
// over everything, then the alert, then banners; the game only where none of them is.
#include "frontend/overlay_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using frontend::BannerAnchor;
using frontend::BannerSizeClass;
using frontend::OverlayClick;
using frontend::OverlayLayout;
using frontend::OverlayView;
using frontend::ScreenRect;

// Checks the overlay's rectangles, its clicks and its keys, each against window sizes and views
// built by hand. An OverlayLayout is made for one window size and gives the rectangles; the click
// tests ask it for a button's rectangle and press the centre, so they hold wherever the buttons
// sit. Click and OverlayKeyFor read what is showing from an OverlayView and answer with an action,
// and the tests change the view themselves. Containment allows a thousandth of a pixel for float
// rounding.
bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  constexpr float e = 1e-3f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.w <= outer.x + outer.w + e &&
         inner.y + inner.h <= outer.y + outer.h + e;
}

float CentreX(const ScreenRect& r) { return r.x + r.w / 2; }
float CentreY(const ScreenRect& r) { return r.y + r.h / 2; }

// The expected numbers follow from the banner's size and the window: centred, x = (1280 - 320) / 2
// = 480; at the right edge, x = 1280 - 728 = 552; at the bottom, y = 720 - 250 = 470. SmartBanner
// is the size that takes the full width instead of a fixed one.
TEST(OverlayLayoutTest, BannersSitAtTheirAnchorWithTheirSizeClass) {
  struct Case {
    BannerAnchor anchor;
    BannerSizeClass size;
    float x, y, w, h;  // in a 1280 x 720 window, where one unit is one pixel
  };
  const std::vector<Case> cases = {
      {BannerAnchor::Top, BannerSizeClass::Banner, 480, 0, 320, 50},
      {BannerAnchor::Bottom, BannerSizeClass::Banner, 480, 670, 320, 50},
      {BannerAnchor::TopLeft, BannerSizeClass::IABBanner, 0, 0, 468, 60},
      {BannerAnchor::TopRight, BannerSizeClass::Leaderboard, 552, 0, 728, 90},
      {BannerAnchor::BottomLeft, BannerSizeClass::MediumRectangle, 0, 470, 300, 250},
      {BannerAnchor::BottomRight, BannerSizeClass::Banner, 960, 670, 320, 50},
      // A banner takes an edge: a centred one sits at the bottom.
      {BannerAnchor::Center, BannerSizeClass::MediumRectangle, 490, 470, 300, 250},
      {BannerAnchor::Bottom, BannerSizeClass::SmartBanner, 0, 670, 1280, 50},
  };
  const OverlayLayout layout(1280, 720);
  for (const Case& c : cases) {
    const ScreenRect r = layout.Banner(c.anchor, c.size);
    EXPECT_FLOAT_EQ(r.x, c.x);
    EXPECT_FLOAT_EQ(r.y, c.y);
    EXPECT_FLOAT_EQ(r.w, c.w);
    EXPECT_FLOAT_EQ(r.h, c.h);
  }
}

TEST(OverlayLayoutTest, BannersSitInsideTheLetterboxedCanvasNotAtTheWindowsEdges) {
  // 2560 x 720: the canvas is 1280 wide in the middle, with bars of 640 each side.
  const OverlayLayout wide(2560, 720);
  const ScreenRect topLeft = wide.Banner(BannerAnchor::TopLeft, BannerSizeClass::Banner);
  EXPECT_FLOAT_EQ(topLeft.x, 640);
  EXPECT_FLOAT_EQ(topLeft.y, 0);
  const ScreenRect smart = wide.Banner(BannerAnchor::Bottom, BannerSizeClass::SmartBanner);
  EXPECT_FLOAT_EQ(smart.x, 640);
  EXPECT_FLOAT_EQ(smart.w, 1280);
  // 1280 x 1440: the canvas is 720 high in the middle, with bars of 360 above and below.
  const OverlayLayout tall(1280, 1440);
  EXPECT_FLOAT_EQ(tall.Banner(BannerAnchor::Top, BannerSizeClass::Banner).y, 360);
  // The bar above plus the y of a bottom banner inside the canvas, 720 - 50 = 670, gives 1030.
  // Measured from the window's bottom edge it would be 1390, inside the lower bar.
  EXPECT_FLOAT_EQ(tall.Banner(BannerAnchor::BottomRight, BannerSizeClass::Banner).y, 360 + 670);
}

TEST(OverlayLayoutTest, EveryPartStaysOnScreenInWindowsOfAnyShape) {
  // The list mixes the canvas's own shape at several scales with one upright window. The small
  // sizes matter most: at 320 x 180 a MediumRectangle kept at 300 x 250 pixels would be taller
  // than the window, so the parts have to shrink with it.
  for (auto [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {2560, 1440}, {640, 360}, {720, 1280}, {320, 180}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const OverlayLayout layout(w, h);
    const ScreenRect screen = layout.Screen();
    EXPECT_TRUE(Inside(layout.AdCloseButton(), screen));
    EXPECT_TRUE(Inside(layout.AlertBox(), screen));
    EXPECT_TRUE(Inside(layout.AlertOkButton(), layout.AlertBox()));
    EXPECT_TRUE(Inside(layout.DebuggerPanel(), screen));
    for (BannerSizeClass size : {BannerSizeClass::Banner, BannerSizeClass::Leaderboard, BannerSizeClass::SmartBanner,
                                 BannerSizeClass::MediumRectangle}) {
      // A banner held to the bottom right corner can only outgrow the screen to the left or
      // upwards, and Inside checks those sides too.
      EXPECT_TRUE(Inside(layout.Banner(BannerAnchor::BottomRight, size), screen));
    }
  }
}

// All three layers are present at once, so each answer shows which one wins. The close button
// works although the ad's last field holds a value, 3.0.
TEST(OverlayLayoutTest, AnAdTakesEveryClickAndOnlyItsCloseButtonClosesIt) {
  const OverlayLayout layout(1280, 720);
  OverlayView view;
  view.ad = frontend::FullScreenAdView{"AdMob", "Rewarded video", "", 3.0};
  view.alert = "Rewarded video not available, Try again later.";
  view.banners = {{"AdMob", BannerAnchor::Bottom, BannerSizeClass::Banner}};
  const ScreenRect close = layout.AdCloseButton();
  const ScreenRect ok = layout.AlertOkButton();
  EXPECT_EQ(layout.Click(view, CentreX(close), CentreY(close)), OverlayClick::CloseAd);
  // The alert's button lies under the ad: the ad, on top, swallows the press.
  EXPECT_EQ(layout.Click(view, CentreX(ok), CentreY(ok)), OverlayClick::Swallowed);
  // This point lies on the bottom banner, which covers 480 to 800 across and 670 to 720 down; the
  // next one is near the left edge, away from both the banner and the close button.
  EXPECT_EQ(layout.Click(view, 640, 700), OverlayClick::Swallowed);
  EXPECT_EQ(layout.Click(view, 10, 360), OverlayClick::Swallowed);
}

TEST(OverlayLayoutTest, TheAlertIsModalAndBannersCatchWhatLandsOnThem) {
  const OverlayLayout layout(1280, 720);
  OverlayView view;
  view.alert = "Rewarded video not available, Try again later.";
  const ScreenRect ok = layout.AlertOkButton();
  EXPECT_EQ(layout.Click(view, CentreX(ok), CentreY(ok)), OverlayClick::DismissAlert);
  // The same corner is pressed again at the end of the test, where it passes through, so it is the
  // alert that swallows it here.
  EXPECT_EQ(layout.Click(view, 5, 5), OverlayClick::Swallowed);

  // The alert has to go first, since while it is up it would swallow the clicks meant to tell the
  // banner from the bare game. The top banner covers 480 to 800 across and 0 to 50 down, so (640,
  // 25) is its centre. Allowing the debugger and giving it lines does not take the two clicks
  // beside the banner.
  view.alert.reset();
  view.banners = {{"IronSource", BannerAnchor::Top, BannerSizeClass::Banner}};
  view.debuggerAllowed = true;
  view.debuggerLines = {"Ads: on"};
  EXPECT_EQ(layout.Click(view, 640, 25), OverlayClick::Swallowed);
  EXPECT_EQ(layout.Click(view, 640, 400), OverlayClick::PassThrough);
  EXPECT_EQ(layout.Click(view, 5, 5), OverlayClick::PassThrough);
}

TEST(OverlayLayoutTest, KeysGoToTheGameOnlyWhenNothingCoversIt) {
  using frontend::OverlayKeyAction;
  using frontend::OverlayKeyFor;
  using K = frontend::OverlayKeyKind;
  // Each later view starts as a copy of the one before and adds a layer, so the ad's view also
  // holds the alert, the banner and the permission for the debugger. A view has to be complete
  // before it is copied, as later changes would not reach the copy.
  OverlayView none;
  OverlayView debuggable;
  debuggable.debuggerAllowed = true;
  debuggable.banners = {{"AdMob", BannerAnchor::Bottom, BannerSizeClass::Banner}};
  OverlayView alert = debuggable;
  alert.alert = "Rewarded video not available, Try again later.";
  OverlayView ad = alert;
  ad.ad = frontend::FullScreenAdView{"AdMob", "Interstitial", "", std::nullopt};

  struct Case {
    const OverlayView* view;
    K key;
    OverlayKeyAction action;
  };
  const Case cases[] = {
      {&none, K::OtherKey, OverlayKeyAction::PassThrough},
      {&none, K::ConfirmKey, OverlayKeyAction::PassThrough},
      {&none, K::DebuggerKey, OverlayKeyAction::Swallowed},  // F9 is never a game key
      {&debuggable, K::DebuggerKey, OverlayKeyAction::ToggleDebugger},
      {&debuggable, K::OtherKey, OverlayKeyAction::PassThrough},  // a banner leaves the keys alone
      {&alert, K::ConfirmKey, OverlayKeyAction::DismissAlert},
      {&alert, K::OtherKey, OverlayKeyAction::Swallowed},
      {&ad, K::ConfirmKey, OverlayKeyAction::Swallowed},  // the alert under the ad is not reachable
      {&ad, K::OtherKey, OverlayKeyAction::Swallowed},
      {&ad, K::DebuggerKey, OverlayKeyAction::ToggleDebugger},
  };
  // The cases hold pointers to the views above, which live until the test ends. The pointer
  // difference prints the failing row's index, counted from 0.
  for (const Case& c : cases) EXPECT_EQ(OverlayKeyFor(*c.view, c.key), c.action) << &c - cases;
}

}  // namespace
