/*
 * LookOf settles which state an object is drawn in by walking up its parents, and Apply turns that
 * state into a change of colour.
 */
#include "frontend/control_look.h"

#include "engine/ui/ui.h"

namespace frontend {

namespace {

constexpr float kPressedShade = 0.78f;
constexpr float kHoverLift = 0.18f;      // share of the way to white
constexpr float kDisabledGrey = 0.65f;   // share of the way to the colour's own grey
constexpr float kDisabledShade = 0.55f;

engine::Color Towards(engine::Color from, engine::Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, from.a};
}

}  // namespace

ControlLook LookOf(const engine::GameObject& object, const engine::GameObject* pressed,
                   const engine::GameObject* hovered) {
  // The nearest control decides alone: an enabled button inside a disabled one does not look
  // disabled.
  for (const engine::GameObject* o = &object; o; o = o->parent()) {
    const auto* button = o->GetComponent<engine::Button>();
    const auto* hold = o->GetComponent<engine::HoldButton>();
    if (!button && !hold) continue;
    // Tested first, so a button that does not react shows no press or hover even while the pointer
    // is on it.
    if (button && !button->interactable) return ControlLook::Disabled;
    if (o == pressed) return ControlLook::Pressed;
    if (o == hovered) return ControlLook::Hovered;
    return ControlLook::Normal;
  }
  return ControlLook::Normal;
}

engine::Color Apply(ControlLook look, engine::Color c) {
  switch (look) {
    case ControlLook::Hovered: return Towards(c, {1, 1, 1, c.a}, kHoverLift);
    case ControlLook::Pressed: return {c.r * kPressedShade, c.g * kPressedShade, c.b * kPressedShade, c.a};
    case ControlLook::Disabled: {
      // The weights add up to 1, so greys keep their brightness here. Pure red has grey 0.299,
      // moves to about (0.544, 0.194, 0.194) and is then shaded to about (0.299, 0.107, 0.107).
      const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
      const engine::Color flat = Towards(c, {grey, grey, grey, c.a}, kDisabledGrey);
      return {flat.r * kDisabledShade, flat.g * kDisabledShade, flat.b * kDisabledShade, c.a};
    }
    case ControlLook::Normal: break;
  }
  return c;
}

}  // namespace frontend
