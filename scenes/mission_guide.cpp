/*
 * Tells the player what to do next in the mission being played. On each Update it finds the
 * current level's mission, writes the mission's name, and then either the briefing with the
 * walking hint, while the level is not yet active, or a hint for the current step. That hint is
 * made in two stages: Facts reads the game's state into a small comparable record, and Hint turns
 * the record into words. The last name and hint are kept and made anew when the mode, level or
 * facts change.
 */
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
#include "kits/common/first_component.h"
#include "kits/walker/player_walker.h"

namespace rescue::scenes {

namespace {
// Assigns when the text differs, so an unchanged line is left untouched frame after frame. A text
// that is unset or gone is skipped.
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get(); t && t->text != value) t->text = value;
}
}  // namespace

// Any mode other than 1 counts as the ambulance.
std::string MissionGuide::ModeName(int mode) { return mode == 1 ? "Helicopter" : "Ambulance"; }

std::string MissionGuide::MissionName(int mode, int level) { return ModeName(mode) + " - level " + std::to_string(level); }

std::string MissionGuide::Briefing(int mode, int checkpoints, float countdown) {
  const std::string n = std::to_string(checkpoints);
  // Rounds to the nearest second, where a plain cast would cut off: 89.6 reads as 90.
  const std::string seconds = std::to_string(static_cast<int>(std::lround(countdown)));
  return mode == 1 ? "Land in " + n + " landing zones within " + seconds + " seconds."
                   : "Park in " + n + " checkpoints within " + seconds + " seconds.";
}

// Coarse steps keep the number from flickering: 47 shows as 45, 48 as 50, 54 as 50 and 55 as 60.
// The floor of 5 means that "0 m" never appears.
int MissionGuide::ShownMetres(float distance) {
  const float step = distance < 50 ? 5.0f : 10.0f;
  return std::max(5, static_cast<int>(std::lround(distance / step) * step));
}

GameController_* MissionGuide::Mission(int& levelNumber) const {
  LevelManager* levels = LevelManager::instance.Get();
  if (!levels) return nullptr;
  const std::vector<engine::GameObject*>& list = Constant::SelectedMode == 1 ? levels->LevelsList2 : levels->LevelList;
  if (list.empty()) return nullptr;
  // The selection can lie outside the list: -1 becomes 0, and 10 in a list of ten becomes 9, shown
  // as level 10.
  const int index = std::clamp(levels->curLevel, 0, static_cast<int>(list.size()) - 1);
  levelNumber = index + 1;
  return list[static_cast<std::size_t>(index)] ? list[static_cast<std::size_t>(index)]->GetComponent<GameController_>() : nullptr;
}

// The order of the checks decides which hint wins: walking first, then nothing left to reach, then
// holding still, and last the way to the next checkpoint.
MissionGuide::HintFacts MissionGuide::Facts(GameController_& mission) {
  HintFacts f;
  f.flying = Constant::SelectedMode == 1;
  if (kits::PlayerWalker::Active()) {
    f.step = HintFacts::Step::Walk;
    return f;
  }
  engine::GameObject* vehicle = mission.player;
  const int next = GameController_::totalCheckedPoints;
  // `next` is an index, so it is checked against the mission's own count and the list's real
  // length before use. Past either one, the step keeps its default.
  if (!vehicle || next >= mission.givenCheckPoints || next >= static_cast<int>(mission._checkpoints.size())) return f;
  if (const auto* parking = kits::FirstComponent(*vehicle, parking_); parking && parking->parkingFlag) {
    f.step = HintFacts::Step::Hold;
    // Never below 1, so the hint does not say "0 s" when the counter reaches kParkingTicks.
    f.secondsLeft = std::max(1, CounterCheckPoint::kParkingTicks - parking->parkingTimeCounter);
    return f;
  }
  engine::GameObject* target = mission._checkpoints[static_cast<std::size_t>(next)];
  const float distance = target ? engine::GroundDistance(vehicle->transform.position(), target->transform.position()) : 0;
  f.step = HintFacts::Step::Go;
  f.next = next;
  f.checkpoints = mission.givenCheckPoints;
  // Rounded here and not in Hint, so the facts compare equal until the shown number changes, and
  // the text is not rebuilt for each small movement.
  f.metres = ShownMetres(distance);
  return f;
}

std::string MissionGuide::Hint(const HintFacts& f) {
  switch (f.step) {
    case HintFacts::Step::Walk:
      return f.flying ? "Walk to the helicopter" : "Walk to your vehicle";
    case HintFacts::Step::None:
      return "";
    case HintFacts::Step::Hold:
      return "Hold still: " + std::to_string(f.secondsLeft) + " s";
    case HintFacts::Step::Go:
      break;
  }
  // `next` counts from 0 and the player from 1: next 2 of 6 at 45 metres reads "3 of 6 - 45 m",
  // and as 2 is even, no patient is on board.
  const std::string which =
      std::to_string(f.next + 1) + " of " + std::to_string(f.checkpoints) + " - " + std::to_string(f.metres) + " m";
  // After the first checkpoint of each pair a patient rides along to the second.
  const bool patient = f.next % 2 == 1;
  if (f.flying) return patient ? "Patient on board - fly to the landing zone " + which : "Fly to the landing zone " + which;
  return patient ? "Patient on board - drive to checkpoint " + which : "Drive to checkpoint " + which;
}

void MissionGuide::Update() {
  int level = 1;
  GameController_* mission = Mission(level);
  // Without a mission the texts keep what they last showed.
  if (!mission) return;
  const int mode = Constant::SelectedMode == 1 ? 1 : 0;
  if (mode != shownMode_ || level != shownLevel_) {
    name_ = MissionName(mode, level);
    shownMode_ = mode;
    shownLevel_ = level;
  }
  Write(levelText, name_);
  Write(missionName, name_);
  // Until the level is set up the player is not on foot yet: the first step is still the walk.
  const bool started = mission->gameObject().activeInHierarchy();
  if (!started) {
    // Written before the start alone; afterwards the briefing keeps its last text.
    Write(briefing, Briefing(mode, mission->givenCheckPoints, mission->gameTimer));
    Write(hintText, mode == 1 ? "Walk to the helicopter" : "Walk to your vehicle");
    return;
  }
  const HintFacts facts = Facts(*mission);
  // `hintMade_` forces the first build, when there are no earlier facts to compare with.
  if (!hintMade_ || !(facts == hintFacts_)) {
    hint_ = Hint(facts);
    hintFacts_ = facts;
    hintMade_ = true;
  }
  Write(hintText, hint_);
}

}  // namespace rescue::scenes
