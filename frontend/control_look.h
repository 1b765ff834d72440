#pragma once
// How a control shows what it will do under the pointer: a little lighter while the mouse is
// over it, darker while it is held down, dimmed while it does not react (a locked level). The
// look belongs to the control's own object and everything drawn inside it, so a locked level's
// caption and pictures dim with its face.
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace frontend {

enum class ControlLook { Normal, Hovered, Pressed, Disabled };

// The look of `object`: that of the nearest Button or HoldButton among it and its ancestors.
// `pressed` and `hovered` are the controls the pointer holds and is over (either may be null).
ControlLook LookOf(const engine::GameObject& object, const engine::GameObject* pressed,
                   const engine::GameObject* hovered);

// `colour` as drawn with `look`; the alpha is kept.
engine::Color Apply(ControlLook look, engine::Color colour);

}  // namespace frontend
