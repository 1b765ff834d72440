/*
 * Computes the overlay's rectangles from the window size and decides what clicks and keys do to
 * it. Nothing is stored but the size and the canvas scale; each rectangle is worked out anew on
 * request. Click tests against those same rectangles, so a change in placement moves the area that
 * reacts with it.
 */
#include "frontend/overlay_layout.h"

#include "engine/ui/banner_band.h"

#include <algorithm>

namespace frontend {

namespace {

// The right and bottom edges are outside, so a point on the border of two touching rects belongs
// to one only.
bool Inside(const ScreenRect& r, float x, float y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

}  // namespace

BannerSizeUnits SizeOf(BannerSizeClass size) {
  switch (size) {
    case BannerSizeClass::Banner: return {320, 50, false};
    case BannerSizeClass::MediumRectangle: return {300, 250, false};
    case BannerSizeClass::IABBanner: return {468, 60, false};
    case BannerSizeClass::Leaderboard: return {728, 90, false};
    case BannerSizeClass::SmartBanner: return {0, 50, true};
  }
  return {320, 50, false};
}

// A side of zero or less counts as 1 pixel, also for the scale.
OverlayLayout::OverlayLayout(int screenWidth, int screenHeight)
    : width_(static_cast<float>(std::max(screenWidth, 1))),
      height_(static_cast<float>(std::max(screenHeight, 1))),
      scale_(CanvasSpace(std::max(screenWidth, 1), std::max(screenHeight, 1)).scale()) {}

ScreenRect OverlayLayout::AdCloseButton() const {
  const float side = 56 * scale_, margin = 20 * scale_;
  return {width_ - side - margin, margin, side, side};
}

ScreenRect OverlayLayout::Banner(BannerAnchor anchor, BannerSizeClass size) const {
  const BannerSizeUnits units = SizeOf(size);
  using A = BannerAnchor;
  engine::BannerSlot slot;
  slot.edge = anchor == A::Top || anchor == A::TopLeft || anchor == A::TopRight ? engine::BandEdge::Top
                                                                               : engine::BandEdge::Bottom;
  slot.align = anchor == A::TopLeft || anchor == A::BottomLeft     ? engine::BandAlign::Left
               : anchor == A::TopRight || anchor == A::BottomRight ? engine::BandAlign::Right
                                                                   : engine::BandAlign::Centre;
  // A full-width banner is passed on as width 0.
  slot.width = units.fullWidth ? 0 : units.width;
  slot.height = units.height;
  // Inside the letterboxed canvas, in the band the screens leave free.
  return CanvasSpace(static_cast<int>(width_), static_cast<int>(height_)).ToScreen(engine::BannerBand::BannerRect(slot));
}

ScreenRect OverlayLayout::AlertBox() const {
  // The 90% cap keeps the box within a small window: at scale 1 and 500 pixels wide, it is 450
  // instead of 560.
  const float w = std::min(560 * scale_, width_ * 0.9f), h = std::min(220 * scale_, height_ * 0.9f);
  return {(width_ - w) / 2, (height_ - h) / 2, w, h};
}

ScreenRect OverlayLayout::AlertOkButton() const {
  const ScreenRect box = AlertBox();
  const float w = 140 * scale_, h = 48 * scale_;
  // Placed from the box's bottom right corner: at scale 1 a 560 x 220 box has the button 400 right
  // of and 156 below its top left.
  return {box.x + box.w - w - 20 * scale_, box.y + box.h - h - 16 * scale_, w, h};
}

ScreenRect OverlayLayout::DebuggerPanel() const {
  const float margin = 12 * scale_;
  // Half the window but at least 640 units, and never wider than the margins allow: at scale 1, a
  // 2000 pixel window gives 1000 and a 600 pixel one gives 576.
  const float w = std::min(std::max(640 * scale_, width_ * 0.5f), width_ - 2 * margin);
  return {width_ - w - margin, margin, w, height_ - 2 * margin};
}

// The first modal part that is up decides alone: while the ad shows, a press on the alert's button
// is swallowed.
OverlayClick OverlayLayout::Click(const OverlayView& view, float x, float y) const {
  if (view.ad) return Inside(AdCloseButton(), x, y) ? OverlayClick::CloseAd : OverlayClick::Swallowed;
  if (view.alert) return Inside(AlertOkButton(), x, y) ? OverlayClick::DismissAlert : OverlayClick::Swallowed;
  // A banner lies over the game: what is under it cannot be pressed through it.
  for (const BannerView& banner : view.banners)
    if (Inside(Banner(banner.anchor, banner.size), x, y)) return OverlayClick::Swallowed;
  return OverlayClick::PassThrough;
}

OverlayKeyAction OverlayKeyFor(const OverlayView& view, OverlayKeyKind key) {
  // Tested before the ad and the alert, so the debugger can be toggled while either is up.
  if (key == OverlayKeyKind::DebuggerKey) {
    return view.debuggerAllowed ? OverlayKeyAction::ToggleDebugger : OverlayKeyAction::Swallowed;
  }
  if (key == OverlayKeyKind::ConfirmKey && view.alert && !view.ad) return OverlayKeyAction::DismissAlert;
  return view.ad || view.alert ? OverlayKeyAction::Swallowed : OverlayKeyAction::PassThrough;
}

}  // namespace frontend
