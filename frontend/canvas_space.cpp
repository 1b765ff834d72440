/*
 * Fixes one scale and one pair of offsets per window size at construction; the two conversions
 * then apply them in opposite directions.
 */
#include "frontend/canvas_space.h"

#include <algorithm>

#include "engine/ui/ui.h"

namespace frontend {

CanvasSpace::CanvasSpace(int screenWidth, int screenHeight) {
  // At least 1, so scale_ stays above zero and ToCanvas can divide by it.
  const float w = static_cast<float>(std::max(screenWidth, 1));
  const float h = static_cast<float>(std::max(screenHeight, 1));
  scale_ = std::min(w / engine::kCanvasWidth, h / engine::kCanvasHeight);
  // 1920 x 1200 gives scale 1.5, offsetX_ 0 and offsetY_ (1200 - 1080) / 2 = 60.
  offsetX_ = (w - engine::kCanvasWidth * scale_) / 2;
  offsetY_ = (h - engine::kCanvasHeight * scale_) / 2;
}

ScreenRect CanvasSpace::ToScreen(engine::Rect r) const {
  return {offsetX_ + r.x * scale_, offsetY_ + r.y * scale_, r.width * scale_, r.height * scale_};
}

engine::Vec2 CanvasSpace::ToCanvas(float screenX, float screenY) const {
  return {(screenX - offsetX_) / scale_, (screenY - offsetY_) / scale_};
}

}  // namespace frontend
