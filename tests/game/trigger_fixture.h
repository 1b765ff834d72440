#pragma once
// The mission scene of mission_fixture.h with the level's own trigger zones: its checkpoints moved
// into a row, its vehicle (with the parking trigger, hazard trigger and arrow the scene gives it)
// waiting beside them, and helpers that move the vehicle (or a player on foot) in and out of zones
// so that the physics step reports the contacts.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "tests/game/mission_fixture.h"

namespace rescue {
class CounterCheckPoint;
class followarrow;
}  // namespace rescue

namespace rescue::testing {

class TriggerTest : public MissionTest {
 protected:
  static constexpr float kSpacing = 20;  // checkpoint i sits at x = kSpacing * i
  static constexpr engine::Vec3 kAway{-40, 0, 0};
  static constexpr engine::Vec3 kEntry{0, 0, 30};  // where the level's vehicleEntry is moved

  ~TriggerTest() override;

  // Starts the mission and lines up its checkpoints; the vehicle waits at kAway, every marker white.
  void StartWithTriggers(int mode, int level, const MissionSetup& s = {});

  engine::GameObject& vehicle();
  engine::GameObject& vehicleEntry();
  engine::GameObject& checkpoint(int number);  // from 1
  engine::GameObject& marker(int number);
  engine::Color markerColor(int number);
  CounterCheckPoint& parking();
  followarrow& arrow();

  // Moves the vehicle onto checkpoint `number` and runs the frame whose physics step reports
  // the entry; returns the game time of that step.
  double ParkIn(int number);
  void DriveAway();
  // Runs frames until `gameSeconds` of game time after `since`.
  void RunUntil(double since, double gameSeconds);

  // A static zone or obstacle of `tag` at `at`.
  engine::GameObject& AddZone(const std::string& name, const std::string& tag, engine::Vec3 at, bool trigger = true,
                              engine::Vec3 size = {6, 1, 6});
};

}  // namespace rescue::testing
