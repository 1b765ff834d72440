#pragma once
// Spawns a crowd of wandering pedestrians under one object (a group of civilians or soldiers).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "kits/walker/pedestrian.h"

namespace kits {

struct WalkerGroupOptions {
  std::string namePrefix = "Walker";  // children are named namePrefix_0, namePrefix_1, ...
  float spawnRadius = 20;             // around the centre
  float areaRadius = 12;              // each walker's own wandering area, around where it spawns
  float speed = 1.4f;
  bool bodies = true;                 // a kinematic circle body on the Walkers layer for each
  engine::Color color{0.9f, 0.75f, 0.55f, 1};
  std::uint32_t seed = 7;
};

class WalkerGroup {
 public:
  // Creates `count` walkers as children of `parent`, placed at random within spawnRadius of
  // `centre` (world), each with a circle ShapeRenderer. Inside a scene build they wake with it.
  static std::vector<Pedestrian*> Spawn(engine::GameObject& parent, int count, engine::Vec3 centre,
                                        const WalkerGroupOptions& options = {});
};

}  // namespace kits
