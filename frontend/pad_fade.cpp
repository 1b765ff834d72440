/*
 * Works out whether a driving pad shows in full, from the pointer's distance to its rectangle, and
 * the rectangle to paint.
 */
#include "frontend/pad_fade.h"

#include <algorithm>
#include <cmath>

namespace frontend {

bool PadFade::Full(const engine::Rect& r) const {
  if (!mouseDriving || !pointerKnown) return false;
  // Zero between the pad's left and right edges. A pointer 30 right of and 40 below the pad is 50
  // away.
  const float dx = std::max({r.x - pointer.x, 0.0f, pointer.x - (r.x + r.width)});
  const float dy = std::max({r.y - pointer.y, 0.0f, pointer.y - (r.y + r.height)});
  return std::hypot(dx, dy) <= kNear;
}

ScreenRect PadFade::Painted(const ScreenRect& full, bool isFull) const {
  if (isFull) return full;
  const float w = full.w * kFaintSize, h = full.h * kFaintSize;
  return {full.x + (full.w - w) / 2, full.y + (full.h - h) / 2, w, h};
}

}  // namespace frontend
