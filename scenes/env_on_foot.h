#pragma once
// The people of the gameplay scene: the player on foot of each mode (a walker with its camera,
// under thirdPersonData1 / thirdPersonData2) and the wandering crowds of each mode (civilians
// and soldiers in the parks), laid out the way the level set-up expects: a crowd's walkers under
// its second child.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace kits {
class FollowCamera;
}

namespace rescue::scenes {

struct OnFoot {
  engine::GameObject* root = nullptr;    // thirdPersonData1 or thirdPersonData2, hidden at start
  engine::GameObject* player = nullptr;  // the walker
  engine::GameObject* camera = nullptr;
  kits::FollowCamera* follow = nullptr;
};

// mode 0: a paramedic; mode 1: a pilot. The same controls either way.
OnFoot BuildOnFoot(engine::Scene& scene, int mode);

inline constexpr int kWalkersPerPark = 16;

// "civiliansWalk" (mode 0) or "soldiersWalk" (mode 1), one crowd in each park.
engine::GameObject& BuildCrowd(engine::Scene& scene, int mode);

}  // namespace rescue::scenes
