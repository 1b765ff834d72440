/*
 * Follows one mouse press from Down through Move and Refresh to Up or Cancel, hit-testing the
 * nodes passed in. The button is fixed at Down, while the held pad follows the pointer. Both are
 * kept as Refs and checked for null on each use, and the two control getters read the same state
 * for drawing.
 */
#include "frontend/pointer_input.h"

#include "engine/core/game_object.h"

namespace frontend {

void PointerInput::Down(const std::vector<UiNode>& ui, engine::Vec2 point) {
  down_ = true;
  hasPoint_ = true;
  point_ = point;
  const UiHit hit = HitTest(ui, point);
  // A button that is not interactable is not remembered, so Up has nothing to press.
  pressed_ = hit.button && hit.button->interactable ? hit.button : nullptr;
  overPressed_ = static_cast<bool>(pressed_);
  Hold(hit.hold);
}

void PointerInput::Move(const std::vector<UiNode>& ui, engine::Vec2 point) {
  point_ = point;
  hasPoint_ = true;
  if (!down_) return;
  Refresh(ui);
}

void PointerInput::Refresh(const std::vector<UiNode>& ui) {
  if (!down_) return;
  const UiHit hit = HitTest(ui, point_);
  // Sliding off leaves pressed_ alone, so sliding back shows the button pressed again.
  overPressed_ = pressed_ && hit.button == pressed_.Get();
  Hold(hit.hold);
}

void PointerInput::Up(const std::vector<UiNode>& ui, engine::Vec2 point) {
  if (!down_) return;
  point_ = point;
  down_ = false;
  Hold(nullptr);
  // The state is cleared before Press runs, so a call back into this object finds no press in
  // progress.
  engine::Button* pressed = pressed_.Get();
  pressed_.Reset();
  overPressed_ = false;
  // Press may tear down the very UI it sits on; nothing here touches the button afterwards.
  if (pressed && HitTest(ui, point).button == pressed) pressed->Press();
}

void PointerInput::Cancel() {
  down_ = false;
  overPressed_ = false;
  pressed_.Reset();
  Hold(nullptr);
}

// The old pad is released before the new one is held, and an unchanged pad returns early, so
// Refresh does not repeat SetHeld every frame.
void PointerInput::Hold(engine::HoldButton* hold) {
  engine::HoldButton* current = held_.Get();
  if (current == hold) return;
  if (current) current->SetHeld(false);
  held_ = hold;
  if (hold) hold->SetHeld(true);
}

const engine::GameObject* PointerInput::pressedControl() const {
  if (!down_) return nullptr;
  if (engine::HoldButton* h = held_.Get()) return &h->gameObject();
  if (engine::Button* b = pressed_.Get(); b && overPressed_) return &b->gameObject();
  return nullptr;
}

const engine::GameObject* PointerInput::hoveredControl(const std::vector<UiNode>& ui) const {
  if (down_ || !hasPoint_) return nullptr;
  const UiHit hit = HitTest(ui, point_);
  if (hit.button && !hit.button->interactable) return nullptr;
  return hit.control;
}

}  // namespace frontend
