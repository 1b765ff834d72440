#include "scenes/mission_guide.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/counter_check_point.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "game/state/constant.h"
#include "kits/walker/player_walker.h"

namespace rescue::scenes {

namespace {
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get(); t && t->text != value) t->text = value;
}
}  // namespace

std::string MissionGuide::ModeName(int mode) { return mode == 1 ? "Helicopter" : "Ambulance"; }

std::string MissionGuide::MissionName(int mode, int level) { return ModeName(mode) + " - level " + std::to_string(level); }

std::string MissionGuide::Briefing(int mode, int checkpoints, float countdown) {
  const std::string n = std::to_string(checkpoints);
  const std::string seconds = std::to_string(static_cast<int>(std::lround(countdown)));
  return mode == 1 ? "Land in " + n + " landing zones within " + seconds + " seconds."
                   : "Park in " + n + " checkpoints within " + seconds + " seconds.";
}

int MissionGuide::ShownMetres(float distance) {
  const float step = distance < 50 ? 5.0f : 10.0f;
  return std::max(5, static_cast<int>(std::lround(distance / step) * step));
}

GameController_* MissionGuide::Mission(int& levelNumber) const {
  LevelManager* levels = LevelManager::instance.Get();
  if (!levels) return nullptr;
  const std::vector<engine::GameObject*>& list = Constant::SelectedMode == 1 ? levels->LevelsList2 : levels->LevelList;
  if (list.empty()) return nullptr;
  const int index = std::clamp(levels->curLevel, 0, static_cast<int>(list.size()) - 1);
  levelNumber = index + 1;
  return list[static_cast<std::size_t>(index)] ? list[static_cast<std::size_t>(index)]->GetComponent<GameController_>() : nullptr;
}

std::string MissionGuide::Hint(GameController_& mission) const {
  const bool flying = Constant::SelectedMode == 1;
  if (kits::PlayerWalker::Active()) return flying ? "Walk to the helicopter" : "Walk to your vehicle";
  engine::GameObject* vehicle = mission.player;
  const int next = GameController_::totalCheckedPoints;
  if (!vehicle || next >= mission.givenCheckPoints || next >= static_cast<int>(mission._checkpoints.size())) return "";
  if (const auto* parking = vehicle->GetComponent<CounterCheckPoint>(); parking && parking->parkingFlag) {
    const int left = std::max(1, CounterCheckPoint::kParkingTicks - parking->parkingTimeCounter);
    return "Hold still: " + std::to_string(left) + " s";
  }
  engine::GameObject* target = mission._checkpoints[static_cast<std::size_t>(next)];
  const float distance = target ? engine::GroundDistance(vehicle->transform.position(), target->transform.position()) : 0;
  const std::string which = std::to_string(next + 1) + " of " + std::to_string(mission.givenCheckPoints) + " - " +
                            std::to_string(ShownMetres(distance)) + " m";
  // After the first checkpoint of each pair a patient rides along to the second.
  const bool patient = next % 2 == 1;
  if (flying) return patient ? "Patient on board - fly to the landing zone " + which : "Fly to the landing zone " + which;
  return patient ? "Patient on board - drive to checkpoint " + which : "Drive to checkpoint " + which;
}

void MissionGuide::Update() {
  int level = 1;
  GameController_* mission = Mission(level);
  if (!mission) return;
  const int mode = Constant::SelectedMode == 1 ? 1 : 0;
  const std::string name = MissionName(mode, level);
  Write(levelText, name);
  Write(missionName, name);
  // Until the level is set up the player is not on foot yet: the first step is still the walk.
  const bool started = mission->gameObject().activeInHierarchy();
  if (!started) Write(briefing, Briefing(mode, mission->givenCheckPoints, mission->gameTimer));
  Write(hintText, started ? Hint(*mission) : (mode == 1 ? "Walk to the helicopter" : "Walk to your vehicle"));
}

}  // namespace rescue::scenes
