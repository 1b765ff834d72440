#pragma once
// The main camera's view of the ground plane: the camera's x/z is the centre of the window,
// `viewHeight` world units fill its height, +z points up the screen when the camera faces north
// (yaw 0), and a camera that turns with its target turns the world the other way.
#include <SDL.h>

#include "engine/core/math.h"

namespace frontend {

class WorldView {
 public:
  WorldView(engine::Vec3 cameraPosition, float cameraYaw, float viewHeight, int screenWidth, int screenHeight);
  // A view of `screenWidth` x `screenHeight` pixels at a given scale (a layer larger than the window).
  static WorldView AtScale(engine::Vec3 cameraPosition, float cameraYaw, float pixelsPerUnit, int screenWidth,
                           int screenHeight);

  SDL_FPoint ToScreen(engine::Vec3 world) const;
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  float cameraYaw() const { return cameraYaw_; }
  // Whether a circle of `radiusPixels` around a screen point reaches into the window.
  bool Visible(SDL_FPoint centre, float radiusPixels) const;

 private:
  engine::Vec3 centre_;
  float cameraYaw_;
  float pixelsPerUnit_;
  float halfWidth_, halfHeight_;
};

}  // namespace frontend
