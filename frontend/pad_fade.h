#pragma once
// How the on-screen driving pads (HoldButtons) show on the desktop: full size and strength while
// the mouse is the last thing used and the pointer is near a pad, otherwise small and faint, so
// that they do not cover checkpoints and labels while the keyboard or a gamepad drives.
#include "engine/core/math.h"
#include "frontend/canvas_space.h"

namespace frontend {

struct PadFade {
  bool pointerKnown = false;
  engine::Vec2 pointer{};  // canvas units
  bool mouseDriving = false;  // the mouse was used after the last driving key or gamepad input

  static constexpr float kNear = 140;       // canvas units from a pad's rect
  static constexpr float kFaintAlpha = 0.3f;
  static constexpr float kFaintSize = 0.6f;

  // True when a pad with this canvas rect shows at full size and strength.
  bool Full(const engine::Rect& padRect) const;
  // The rect as painted: shrunk round its centre when faint.
  ScreenRect Painted(const ScreenRect& full, bool isFull) const;
};

}  // namespace frontend
