#include "scenes/back_key.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace rescue::scenes {

void BackKey::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  if (engine::Button* button = Target()) button->Press();
}

engine::Button* BackKey::Target() const {
  for (const auto& blocker : blockers)
    if (engine::GameObject* o = blocker.Get(); o && o->activeInHierarchy()) return nullptr;
  for (const auto& ref : buttons) {
    engine::Button* button = ref.Get();
    if (button && button->isActiveAndEnabled() && button->interactable) return button;
  }
  return nullptr;
}

}  // namespace rescue::scenes
