#pragma once
// Top-down car on a Box2D body: throttle, brake, steering and lateral grip, read from the
// "Vertical" and "Horizontal" input axes while `canControl` is on; input is ignored while off.
#include "engine/core/component.h"

namespace kits {

class CarController : public engine::Component {
 public:
  bool canControl = true;
};

}  // namespace kits
