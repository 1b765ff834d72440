#pragma once
// The UI as the window shows it, shared by the painter and the pointer so that what a person
// clicks is exactly what they see on top: every enabled Canvas on an active object by sortOrder
// (ties in hierarchy order), and under each its active objects in hierarchy order. A canvas nested
// in another one is its own layer, painted at its own sortOrder.
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace frontend {

struct UiNode {
  engine::GameObject* object = nullptr;
  const engine::Canvas* canvas = nullptr;  // the layer the object is painted in
};

std::vector<UiNode> CollectUi(const engine::Engine& engine);

// What a pointer at a canvas point reaches. The top-most element under the pointer that catches
// it wins: a control (Button or HoldButton), or an enabled, visible Image, which blocks whatever
// lies below (a dimming panel keeps clicks off the buttons it covers). From that element the
// nearest control among it and its ancestors in the same layer takes the pointer, so a click on a
// button's label presses the button. Both fields are empty when nothing reacts.
struct UiHit {
  engine::Button* button = nullptr;
  engine::HoldButton* hold = nullptr;
  engine::GameObject* control = nullptr;  // the object holding `button` or `hold`
};

UiHit HitTest(const std::vector<UiNode>& nodes, engine::Vec2 canvasPoint);

}  // namespace frontend
