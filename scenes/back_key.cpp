#include "scenes/back_key.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace rescue::scenes {

namespace {

engine::Button* FirstShown(const std::vector<engine::Ref<engine::GameObject>>& blockers,
                           const std::vector<engine::Ref<engine::Button>>& buttons) {
  for (const auto& blocker : blockers)
    if (engine::GameObject* o = blocker.Get(); o && o->activeInHierarchy()) return nullptr;
  for (const auto& ref : buttons) {
    engine::Button* button = ref.Get();
    if (button && button->isActiveAndEnabled() && button->interactable) return button;
  }
  return nullptr;
}

}  // namespace

void BackKey::Update() {
  // One key a frame: a press that opens a panel must not also press that panel's button.
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    if (engine::Button* button = Target()) button->Press();
  } else if (engine::Input::GetKeyDown(engine::Key::Return)) {
    if (engine::Button* button = ConfirmTarget()) button->Press();
  }
}

engine::Button* BackKey::Target() const { return FirstShown(blockers, buttons); }

engine::Button* BackKey::ConfirmTarget() const { return FirstShown(confirmBlockers, confirms); }

}  // namespace rescue::scenes
