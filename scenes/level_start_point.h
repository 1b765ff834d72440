#pragma once
// On a level object: when the level is set up, the mode's player on foot is put at the level's
// start point and its camera jumps there, so one on-foot set-up serves every level of a mode.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace kits {
class FollowCamera;
}

namespace rescue::scenes {

class LevelStartPoint : public engine::Component {
 public:
  engine::GameObject* onFootPlayer = nullptr;
  kits::FollowCamera* onFootCamera = nullptr;
  engine::Vec3 position{};
  float yaw = 0;

  void OnEnable() override;
};

}  // namespace rescue::scenes
