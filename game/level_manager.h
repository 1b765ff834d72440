#pragma once
// Turns the gameplay scene into the selected mission: activates the selected level object of the
// selected mode, starts the player on foot with vehicle control off, and hands control to the
// vehicle or helicopter when the player reaches it. Also places the traffic spawner at the active
// camera. One per scene; a second one removes its own object.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace rescue {

class GameController_;

class LevelManager : public engine::Component {
 public:
  static constexpr int kTargetFrameRate = 300;
  static constexpr float kSpawnerRetrySeconds = 0.5f;
  static constexpr const char* kSpawnerCall = "TrafficSpawner";

  static engine::Ref<LevelManager> instance;
  engine::GameObject* trafficSpawner = nullptr;
  std::vector<engine::GameObject*> cameras;  // tried in order; the last active one wins
  engine::GameObject* thirdPersonData1 = nullptr;  // on-foot set-up, mode 0
  engine::GameObject* thirdPersonData2 = nullptr;  // on-foot set-up, mode 1
  engine::GameObject* civiliansWalk = nullptr;     // its second child holds the walkers
  engine::GameObject* soldiersWalk = nullptr;      // same layout
  engine::GameObject* rccCanvas = nullptr;         // car controls, mode 0
  engine::GameObject* heliCanvas = nullptr;        // helicopter controls, mode 1
  std::vector<engine::GameObject*> LevelList;      // mode 0; index = level number - 1
  std::vector<engine::GameObject*> LevelsList2;    // mode 1; index = level number - 1
  // Taken from the selected level when the scene builds this component; brought into the mode's
  // list when the level is set up.
  int curLevel;
  engine::Ref<GameController_> gameController;

  LevelManager();

  void Start() override;

  void Singleton();
  void InitLevel();
  void Enable_Vehicle_Mode();
  void Enable_Heli_Mode();
  void TrafficSpawner();

 private:
  engine::GameObject* SelectLevelObject(const std::vector<engine::GameObject*>& list, int mode);
  void ShowWalkers(engine::GameObject* group, const char* field);

  int selectedLevel_;  // the selection as taken, for the log lines that name it
};

}  // namespace rescue
