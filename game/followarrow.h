#pragma once
// The direction arrow over the player's vehicle: it turns every frame to face the current
// checkpoint. The parking trigger hands it the next checkpoint's marker when one is reached.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace rescue {

class followarrow : public engine::Component {
 public:
  // The object whose position the arrow faces; its first value is set with the scene. Held
  // weakly, so a target that goes away leaves the arrow pointing where it last pointed.
  engine::Ref<engine::GameObject> target_Level_1;

  void Update() override;
  // Replaces the target; null leaves the arrow without one.
  void SetTarget(engine::Transform* newTarget);
};

}  // namespace rescue
