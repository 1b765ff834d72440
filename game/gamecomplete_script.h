#pragma once
// On the player's vehicle (car or helicopter): touching a hazard (tag "GameOver") hides the
// on-screen controls and ends the mission in game over. The mission controller lets the game
// over run once, and never after the completion sequence began.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace rescue {

class GameController_;
class Pause;

class GamecompleteScript : public engine::Component {
 public:
  engine::Ref<GameController_> gameController;  // found on the first frame
  engine::Ref<Pause> pause;                     // found on the first frame

  void Start() override;
  void OnCollisionStay(engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Touched(const engine::GameObject& other);
  bool warned_ = false;
};

}  // namespace rescue
