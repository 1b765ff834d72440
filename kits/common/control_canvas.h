#pragma once
// Builds an on-screen control canvas: a canvas object whose children are hold buttons that set
// virtual input axes while pressed, so touch controls drive the same axes as the keyboard.
#include <span>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace kits {

struct HoldButtonLayout {
  const char* name;
  const char* label;
  const char* axis;
  float value;
  engine::Vec2 anchor;  // point of the screen, 0..1 each way, 0,0 top left
  engine::Vec2 offset;  // from the anchor, canvas units
};

// Creates the canvas under `parent` (the active scene's root when null). Inside a scene build
// it wakes with the scene; at run time, at once.
engine::GameObject& BuildControlCanvas(std::string name, std::span<const HoldButtonLayout> buttons,
                                       engine::GameObject* parent, int sortOrder = 10);

}  // namespace kits
