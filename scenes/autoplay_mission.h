#pragma once
// One mission of the gameplay scene played by the autopilot from the first frame to the end,
// the way the headless autoplay command and the level tests run it: the mission is selected as
// the level screen and its buttons would (scenes/direct_start.h), "Env" is loaded
// and frames run on the virtual clock until the complete panel or game over shows.
#include <string>

#include "kits/autopilot/autopilot.h"

namespace engine {
class Engine;
}

namespace rescue::scenes {

struct MissionResult {
  enum class Outcome { Complete, Failed, Unfinished };
  Outcome outcome = Outcome::Unfinished;
  int mode = 0;
  int level = 0;
  int stars = 0;
  float secondsLeft = 0;  // the countdown when the mission ended
  int cashPaid = 0;
  std::string reason;     // why it failed or did not finish
  double playedSeconds = 0;  // unscaled time from loading the scene to the end
};

struct MissionRun {
  int mode = 0;
  int level = 1;
  double frameSeconds = 1.0 / 60.0;
  // Unscaled seconds the run may take to start the level, and beyond the level's countdown,
  // before it gives up.
  double graceSeconds = 120;
  // The analogue autopilot, or the key driver that plays as a person can.
  kits::Autopilot::Driver driver = kits::Autopilot::Driver::Axes;
};

// Needs "Env" registered with `engine` and a stored-settings store bound. Leaves the autopilot
// on and the scene loaded, so callers can look at the end state.
MissionResult PlayMissionWithAutopilot(engine::Engine& engine, const MissionRun& run);

// "Mission complete: mode 0 level 3, 3 stars, 62 s left, 400 cash paid" or
// "Mission failed: mode 0 level 3 (time ran out)".
std::string DescribeMissionResult(const MissionResult& result);

}  // namespace rescue::scenes
