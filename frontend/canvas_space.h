#pragma once
// Maps the 1280 x 720 reference canvas onto the window: one uniform scale so that the whole
// canvas fits, centred, with bars on the longer side (the world shows through the bars).
#include "engine/core/math.h"

namespace frontend {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
};

class CanvasSpace {
 public:
  CanvasSpace(int screenWidth, int screenHeight);

  float scale() const { return scale_; }
  ScreenRect ToScreen(engine::Rect canvasRect) const;
  engine::Vec2 ToCanvas(float screenX, float screenY) const;

 private:
  float scale_ = 1;
  float offsetX_ = 0, offsetY_ = 0;
};

}  // namespace frontend
