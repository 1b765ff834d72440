#pragma once
// The gameplay scene's guide for a new player: the briefing names the mission ("Ambulance -
// level 3"), its checkpoints and its time; the HUD keeps the mission's name and a hint line that
// follows the mission: walk to the vehicle, drive or fly to the next checkpoint and how far it
// is, hold still while parking, the patient on board. It reads the mission as LevelManager set
// it up and writes only its own texts, every frame.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace rescue {
class GameController_;
}

namespace rescue::scenes {

class MissionGuide : public engine::Component {
 public:
  engine::Ref<engine::Text> levelText;     // on the HUD: "Ambulance - level 3"
  engine::Ref<engine::Text> missionName;   // on the briefing: the same
  engine::Ref<engine::Text> briefing;      // "Park in 4 checkpoints within 170 seconds."
  engine::Ref<engine::Text> hintText;      // the hint line

  static std::string ModeName(int mode);
  static std::string MissionName(int mode, int level);
  static std::string Briefing(int mode, int checkpoints, float countdown);
  // Metres as the hint line shows them: to 5 m below 50, to 10 m above.
  static int ShownMetres(float distance);

  void Update() override;

 private:
  GameController_* Mission(int& levelNumber) const;
  std::string Hint(GameController_& mission) const;
};

}  // namespace rescue::scenes
