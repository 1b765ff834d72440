#include "frontend/overlay_layout.h"

#include <algorithm>

namespace frontend {

namespace {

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
  const float w = units.fullWidth ? width_ : std::min(units.width * scale_, width_);
  const float h = std::min(units.height * scale_, height_);
  float x = (width_ - w) / 2, y = 0;
  switch (anchor) {
    case BannerAnchor::Top: break;
    case BannerAnchor::Bottom: y = height_ - h; break;
    case BannerAnchor::TopLeft: x = 0; break;
    case BannerAnchor::TopRight: x = width_ - w; break;
    case BannerAnchor::BottomLeft: x = 0, y = height_ - h; break;
    case BannerAnchor::BottomRight: x = width_ - w, y = height_ - h; break;
    case BannerAnchor::Center: y = (height_ - h) / 2; break;
  }
  return {x, y, w, h};
}

ScreenRect OverlayLayout::AlertBox() const {
  const float w = std::min(560 * scale_, width_ * 0.9f), h = std::min(220 * scale_, height_ * 0.9f);
  return {(width_ - w) / 2, (height_ - h) / 2, w, h};
}

ScreenRect OverlayLayout::AlertOkButton() const {
  const ScreenRect box = AlertBox();
  const float w = 140 * scale_, h = 48 * scale_;
  return {box.x + box.w - w - 20 * scale_, box.y + box.h - h - 16 * scale_, w, h};
}

ScreenRect OverlayLayout::DebuggerPanel() const {
  const float margin = 12 * scale_;
  const float w = std::min(std::max(640 * scale_, width_ * 0.5f), width_ - 2 * margin);
  return {width_ - w - margin, margin, w, height_ - 2 * margin};
}

OverlayClick OverlayLayout::Click(const OverlayView& view, float x, float y) const {
  if (view.ad) return Inside(AdCloseButton(), x, y) ? OverlayClick::CloseAd : OverlayClick::Swallowed;
  if (view.alert) return Inside(AlertOkButton(), x, y) ? OverlayClick::DismissAlert : OverlayClick::Swallowed;
  // A banner lies over the game: what is under it cannot be pressed through it.
  for (const BannerView& banner : view.banners)
    if (Inside(Banner(banner.anchor, banner.size), x, y)) return OverlayClick::Swallowed;
  return OverlayClick::PassThrough;
}

}  // namespace frontend
