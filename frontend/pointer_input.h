#pragma once
// Turns the mouse into UI presses the way a person expects them: a Button reacts when the left
// button goes up over the same control it went down on (sliding off cancels the click); a
// HoldButton is held while the mouse button is down over it, and sliding onto another pad moves
// the hold there. Points are in reference-canvas units.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/ui.h"
#include "frontend/ui_tree.h"

namespace frontend {

class PointerInput {
 public:
  void Down(const std::vector<UiNode>& ui, engine::Vec2 point);
  void Move(const std::vector<UiNode>& ui, engine::Vec2 point);
  void Up(const std::vector<UiNode>& ui, engine::Vec2 point);
  // Once a frame while the button is down: the UI may have moved or changed under a still pointer.
  void Refresh(const std::vector<UiNode>& ui);
  // Lets go of everything without clicking (the window lost focus).
  void Cancel();
  // The pointer left the window: nothing is under it any more.
  void Leave() { hasPoint_ = false; }

  bool down() const { return down_; }
  // The control the held-down pointer would click or holds, to be drawn pressed; else null.
  const engine::GameObject* pressedControl() const;
  // The control a press at the pointer would reach while no button is down, to be drawn
  // hovered; else null (also over a control that does not react).
  const engine::GameObject* hoveredControl(const std::vector<UiNode>& ui) const;

 private:
  void Hold(engine::HoldButton* hold);

  bool down_ = false;
  bool hasPoint_ = false;
  bool overPressed_ = false;
  engine::Vec2 point_{};
  engine::Ref<engine::Button> pressed_;
  engine::Ref<engine::HoldButton> held_;
};

}  // namespace frontend
