#pragma once
// The parking timer on the player's vehicle (car or helicopter): a checkpoint counts as reached
// only when the vehicle is inside its zone at each of three one-second ticks after entering. It
// then moves the mission on to the next checkpoint, turns the arrow to it and reports to the
// mission controller.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/routine/routine.h"

namespace rescue {

class GameController_;
class SoundController;

class CounterCheckPoint : public engine::Component {
 public:
  static constexpr int kParkingTicks = 3;
  static constexpr double kTickSeconds = 1;

  engine::Ref<GameController_> gameController;  // found on the first frame
  engine::GameObject* Arrow = nullptr;           // carries followarrow; set with the scene
  bool parkingFlag = false;                      // inside the current checkpoint's zone
  int parkingTimeCounter = 0;                    // shared by every parking routine running
  engine::Ref<SoundController> soundController;  // found on the first frame, or none

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  engine::Routine WaitForIt();

 private:
  // Checkpoint `index` of the mission, or null with a warning when the list has no such entry
  // (a level set up with fewer checkpoints than it asks for).
  engine::GameObject* CheckpointAt(int index, const char* purpose) const;
  void PointArrowAt(engine::GameObject& checkpoint);
  void Reached();
};

}  // namespace rescue
