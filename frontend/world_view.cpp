/*
 * Turns world positions into window pixels by undoing the camera's position and yaw, then scaling
 * around the window's centre; height plays no part.
 */
#include "frontend/world_view.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace frontend {

WorldView::WorldView(engine::Vec3 cameraPosition, float cameraYaw, float viewHeight, int screenWidth, int screenHeight)
    : centre_(cameraPosition),
      cameraYaw_(cameraYaw),
      // A camera set to see nothing (or less) still shows a sane, tiny patch instead of dividing by zero.
      pixelsPerUnit_(static_cast<float>(std::max(screenHeight, 1)) / std::max(viewHeight, 0.01f)),
      halfWidth_(static_cast<float>(screenWidth) / 2),
      halfHeight_(static_cast<float>(screenHeight) / 2) {}

WorldView WorldView::AtScale(engine::Vec3 cameraPosition, float cameraYaw, float pixelsPerUnit, int screenWidth,
                             int screenHeight) {
  // The view height of 1 only gives a fallback scale, kept when pixelsPerUnit is zero or negative.
  WorldView view(cameraPosition, cameraYaw, 1, screenWidth, screenHeight);
  view.pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : view.pixelsPerUnit_;
  return view;
}

SDL_FPoint WorldView::ToScreen(engine::Vec3 world) const {
  const engine::Vec3 local = engine::RotateYaw(world - centre_, -cameraYaw_);
  // Screen y grows downwards, so z is subtracted: at 10 pixels per unit in an 800x600 window,
  // local x 2, z 3 gives (420, 270).
  return {halfWidth_ + local.x * pixelsPerUnit_, halfHeight_ - local.z * pixelsPerUnit_};
}

bool WorldView::Visible(SDL_FPoint c, float r) const {
  // Tests the circle's bounding square, so one just off a corner can still pass.
  return c.x + r >= 0 && c.y + r >= 0 && c.x - r <= 2 * halfWidth_ && c.y - r <= 2 * halfHeight_;
}

}  // namespace frontend
