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

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  constexpr float e = 1e-3f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.w <= outer.x + outer.w + e &&
         inner.y + inner.h <= outer.y + outer.h + e;
}

float CentreX(const ScreenRect& r) { return r.x + r.w / 2; }
float CentreY(const ScreenRect& r) { return r.y + r.h / 2; }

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
      {BannerAnchor::Center, BannerSizeClass::MediumRectangle, 490, 235, 300, 250},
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

TEST(OverlayLayoutTest, EveryPartStaysOnScreenInWindowsOfAnyShape) {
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
      EXPECT_TRUE(Inside(layout.Banner(BannerAnchor::BottomRight, size), screen));
    }
  }
}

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
  EXPECT_EQ(layout.Click(view, 640, 700), OverlayClick::Swallowed);
  EXPECT_EQ(layout.Click(view, 10, 360), OverlayClick::Swallowed);
}

TEST(OverlayLayoutTest, TheAlertIsModalAndBannersCatchWhatLandsOnThem) {
  const OverlayLayout layout(1280, 720);
  OverlayView view;
  view.alert = "Rewarded video not available, Try again later.";
  const ScreenRect ok = layout.AlertOkButton();
  EXPECT_EQ(layout.Click(view, CentreX(ok), CentreY(ok)), OverlayClick::DismissAlert);
  EXPECT_EQ(layout.Click(view, 5, 5), OverlayClick::Swallowed);

  view.alert.reset();
  view.banners = {{"IronSource", BannerAnchor::Top, BannerSizeClass::Banner}};
  view.debuggerAllowed = true;
  view.debuggerLines = {"Ads: on"};
  EXPECT_EQ(layout.Click(view, 640, 25), OverlayClick::Swallowed);
  EXPECT_EQ(layout.Click(view, 640, 400), OverlayClick::PassThrough);
  EXPECT_EQ(layout.Click(view, 5, 5), OverlayClick::PassThrough);
}

}  // namespace
