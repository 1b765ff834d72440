/*
 * Turns the command line's choice of mission into a MissionRun, refuses a mode or level that does
 * not exist before anything is played, and maps the mission's outcome to the exit code.
 */
#include "app/autoplay.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "game/state/constant.h"
#include "kits/autopilot/autopilot.h"
#include "scenes/autoplay_mission.h"

namespace rescue::app {

int RunAutoplay(engine::Engine& engine, const Options& o) {
  scenes::MissionRun run;
  // Without --mode the game's current selection decides, so the check below covers that value too.
  run.mode = o.mode.value_or(Constant::SelectedMode);
  run.level = o.level.value_or(1);
  run.frameSeconds = o.frameTime;
  run.driver = o.keysDriver ? kits::Autopilot::Driver::Keys : kits::Autopilot::Driver::Axes;
  if (run.mode != 0 && run.mode != 1) {
    std::fprintf(stderr, "rescue: --mode must be 0 (rescue vehicle) or 1 (helicopter), not %d\n", run.mode);
    return 2;
  }
  // Looked up only once the mode is known to be 0 or 1.
  const int levels = Constant::LevelCount(run.mode);
  if (run.level < 1 || run.level > levels) {
    std::fprintf(stderr, "rescue: mode %d has levels 1 to %d, not %d\n", run.mode, levels, run.level);
    return 2;
  }
  const scenes::MissionResult result = scenes::PlayMissionWithAutopilot(engine, run);
  const std::string line = scenes::DescribeMissionResult(result);
  std::fflush(stdout);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return result.outcome == scenes::MissionResult::Outcome::Complete ? 0 : 1;
}

}  // namespace rescue::app
