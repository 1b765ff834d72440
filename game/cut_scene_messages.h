#pragma once
// A hook of the opening cut scene: at its moment the enemies come in and the character leaves.
// The cut scene's script calls it; no game component does.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace rescue {

class CutSceneMessages : public engine::Component {
 public:
  engine::GameObject* tPose = nullptr;  // kept with the scene; the hook does not use it
  engine::GameObject* enemieEnable = nullptr;
  engine::GameObject* characterDisable = nullptr;

  void EnableEnemies();
};

}  // namespace rescue
