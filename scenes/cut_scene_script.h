#pragma once
// The opening cut scene as a short script: an ambulance races up the road to an accident, the
// enemies show up half way (CutSceneMessages::EnableEnemies), and when it has stopped the game
// goes on to the main menu. It plays only when the play-once gate lets it.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui.h"

namespace rescue {
class CutSceneMessages;
class StartCutScene;
}  // namespace rescue

namespace rescue::scenes {

class CutSceneScript : public engine::Component {
 public:
  engine::Ref<StartCutScene> gate;
  engine::Ref<CutSceneMessages> messages;
  engine::GameObject* ambulance = nullptr;
  engine::Text* caption = nullptr;
  engine::Vec3 from{}, to{};
  double driveSeconds = 4;      // game time from the start to the accident
  double enemiesAtSeconds = 2;  // into the drive
  double holdSeconds = 2;       // at the accident before the menu

  void Start() override;
  engine::Routine Play();
  bool finished() const { return finished_; }

 private:
  void Say(const char* line);
  bool finished_ = false;
};

}  // namespace rescue::scenes
