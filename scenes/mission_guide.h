#pragma once
// The gameplay scene's guide for a new player: the briefing names the mission ("Ambulance -
// level 3"), its checkpoints and its time; the HUD keeps the mission's name and a hint line that
// follows the mission: walk to the vehicle, drive or fly to the next checkpoint and how far it
// is, hold still while parking, the patient on board. It reads the mission as LevelManager set
// it up and writes only its own texts, every frame; a text is made again only when what it shows
// changed.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace rescue {
class CounterCheckPoint;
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
  // Everything the hint line shows, read from the mission: the line is written out again only
  // when one of these changed.
  struct HintFacts {
    enum class Step { Walk, None, Hold, Go } step = Step::None;
    bool flying = false;
    int secondsLeft = 0;                         // Hold
    int next = 0, checkpoints = 0, metres = 0;  // Go
    friend bool operator==(const HintFacts&, const HintFacts&) = default;
  };

  GameController_* Mission(int& levelNumber) const;
  HintFacts Facts(GameController_& mission);
  static std::string Hint(const HintFacts& facts);

  // The last texts made, and what they were made from.
  int shownMode_ = -1, shownLevel_ = -1;
  std::string name_;
  bool hintMade_ = false;
  HintFacts hintFacts_;
  std::string hint_;
  engine::Ref<CounterCheckPoint> parking_;  // the vehicle's parking counter
};

}  // namespace rescue::scenes
