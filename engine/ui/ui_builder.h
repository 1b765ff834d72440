#pragma once
// Shorthands for scene builders: each makes a child object named exactly as given, with a
// RectTransform placed by anchor (a point of the parent's rect), offset and size, plus the element.
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace engine {

// A root object with a Canvas and a RectTransform covering the whole reference canvas.
GameObject& UiCanvas(Scene& scene, std::string name, int sortOrder = 0);
// Sets (or adds) the object's RectTransform. A centred element of the whole canvas's size fills
// its parent instead (RectTransform::fillsParent): screens and overlays follow their canvas.
RectTransform& UiPlace(GameObject& object, Vec2 anchor, Vec2 pos, Vec2 size);

// A child with a RectTransform and an Image of `color`.
GameObject& UiPanel(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                    Color color = Color::White());
Text& UiText(GameObject& parent, std::string name, std::string text, Vec2 anchor, Vec2 pos, Vec2 size,
             int fontSize = 28);
// A child with a RectTransform, an Image and a Button (with `onClick` as its first listener, if
// any), and under it a "Text" child showing `label` over the whole button.
Button& UiButton(GameObject& parent, std::string name, std::string label, Vec2 anchor, Vec2 pos, Vec2 size,
                 std::function<void()> onClick = {});
// Like UiButton, but holding it sets `axis` to `value` (the on-screen driving controls).
HoldButton& UiHoldButton(GameObject& parent, std::string name, std::string label, Vec2 anchor, Vec2 pos,
                         Vec2 size, std::string axis, float value);

}  // namespace engine
