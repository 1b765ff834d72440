/*
 * Reads the target's position anew each frame, so the arrow also follows a moving target.
 */
#include "game/followarrow.h"

namespace rescue {

void followarrow::Update() {
  if (engine::GameObject* target = target_Level_1.Get()) transform().LookAt(target->transform.position());
}

void followarrow::SetTarget(engine::Transform* newTarget) {
  target_Level_1 = newTarget ? &newTarget->gameObject() : nullptr;
}

}  // namespace rescue
