/*
 * Puts steering at the bottom left and pedals at the bottom right by handing BuildControlCanvas
 * four rows; the 140 unit step between neighbours leaves 20 between the 120 unit buttons.
 */
#include "kits/car/car_controls.h"

#include <array>

#include "kits/common/control_canvas.h"

namespace kits {

engine::GameObject& BuildCarControls(engine::GameObject* parent, std::string name) {
  static constexpr std::array<HoldButtonLayout, 4> kButtons{{
      {"Left", "<", "Horizontal", -1, {0, 1}, {100, -100}},
      {"Right", ">", "Horizontal", 1, {0, 1}, {240, -100}},
      {"Gas", "Gas", "Vertical", 1, {1, 1}, {-100, -100}},
      {"Brake", "Brake", "Vertical", -1, {1, 1}, {-240, -100}},
  }};
  return BuildControlCanvas(std::move(name), kButtons, parent);
}

}  // namespace kits
