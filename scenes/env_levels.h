#pragma once
// The level objects of the gameplay scene, one per entry of the level table, each inactive until
// the level set-up shows it: its mission controller, the vehicle with its parking and hazard
// triggers and direction arrow, the vehicle's camera and entry zone, the checkpoints, and the
// level's hazards, falling stones and pickups.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "scenes/env_dressing.h"
#include "scenes/env_on_foot.h"
#include "scenes/env_ui.h"
#include "scenes/level_table.h"

namespace rescue {
class LevelManager;
}

namespace rescue::scenes {

struct EnvLevels {
  std::vector<engine::GameObject*> levels;    // index = level number - 1
  std::vector<engine::GameObject*> vehicles;  // the `player` of each level, the mini-map's markers
  std::vector<engine::GameObject*> cameras;   // rcCamera or heliCamera of each level
};

// Builds "Mode0Levels" (Level_1..) or "Mode1Levels" with the table's levels of `mode`.
// Every vehicle of the mode is painted with the mode's shared material.
EnvLevels BuildLevels(engine::Scene& scene, int mode, const LevelTable& table, const EnvUi& ui, const OnFoot& onFoot,
                      const VehicleMaterials& materials);

// What the level set-up is handed: the objects the gameplay scene built before it.
struct LevelSetUpParts {
  engine::GameObject* overview = nullptr;  // isCamEnable
  OnFoot onFoot1;
  OnFoot onFoot2;
  engine::GameObject* civilians = nullptr;
  engine::GameObject* soldiers = nullptr;
  engine::GameObject* trafficSpawner = nullptr;
};

struct LevelSetUp {
  LevelManager* manager = nullptr;
  EnvLevels mode0;
  EnvLevels mode1;
};

// Reads the level table and builds "LevelManager", the vehicle and character dressers and both
// modes' levels, and hands the manager its cameras (the overview, the players on foot, then every
// level's vehicle camera), crowds, pads and level lists.
LevelSetUp BuildLevelSetUp(engine::Scene& scene, const EnvUi& ui, const LevelSetUpParts& parts);

}  // namespace rescue::scenes
