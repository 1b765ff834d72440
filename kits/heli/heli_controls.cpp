/*
 * Gives BuildControlCanvas two turn buttons at the bottom left and a column at the bottom right,
 * with Forward 140 units above Back because canvas y grows downwards.
 */
#include "kits/heli/heli_controls.h"

#include <array>

#include "kits/common/control_canvas.h"

namespace kits {

engine::GameObject& BuildHeliControls(engine::GameObject* parent, std::string name) {
  static constexpr std::array<HoldButtonLayout, 4> kButtons{{
      {"TurnLeft", "<", "Horizontal", -1, {0, 1}, {100, -100}},
      {"TurnRight", ">", "Horizontal", 1, {0, 1}, {240, -100}},
      {"Forward", "^", "Vertical", 1, {1, 1}, {-100, -240}},
      {"Back", "v", "Vertical", -1, {1, 1}, {-100, -100}},
  }};
  return BuildControlCanvas(std::move(name), kButtons, parent);
}

}  // namespace kits
