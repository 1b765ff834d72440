/*
 * Runs one mission frame by frame and reports how it ended. PlayMissionWithAutopilot selects the
 * level, turns the autopilot on, loads the scene and steps the engine until game over, the
 * complete panel, a quit request or the time bound; it then reads the result from the last
 * controller seen. DescribeMissionResult turns that result into one line of text.
 */
#include "scenes/autoplay_mission.h"

#include <cmath>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/time/time.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "game/pause.h"
#include "kits/autopilot/autopilot.h"
#include "scenes/direct_start.h"
#include "scenes/env_scene.h"

namespace rescue::scenes {

namespace {

GameController_* RunningController() {
  LevelManager* levels = LevelManager::instance.Get();
  return levels ? levels->gameController.Get() : nullptr;
}

bool CompletePanelShown() {
  // Searches the current engine, so the engine given to PlayMissionWithAutopilot has to be that
  // one.
  Pause* panels = engine::Engine::Current().FindObjectOfType<Pause>();
  return panels && panels->gameComplete && panels->gameComplete->activeInHierarchy();
}

}  // namespace

MissionResult PlayMissionWithAutopilot(engine::Engine& engine, const MissionRun& run) {
  MissionResult result;
  result.mode = run.mode;
  result.level = run.level;
  if (!engine.HasScene(kEnvScene)) {
    result.reason = "there is no scene \"Env\"";
    return result;
  }
  SelectMissionDirectly(run.mode, run.level);
  // A scale left at 0 by an earlier scene would keep scaled time from moving in this run.
  engine::Time::SetTimeScale(1);
  kits::Autopilot::SetDriver(run.driver);
  kits::Autopilot::SetEnabled(true);
  engine.LoadScene(kEnvScene);

  // Until the level starts the bound is the grace alone; then the level's countdown joins it.
  const double start = engine::Time::unscaledTime();
  double bound = run.graceSeconds;
  GameController_* controller = nullptr;
  // Unscaled time goes on while the time scale is 0, so a mission stuck in a pause still reaches
  // the bound.
  while (engine::Time::unscaledTime() - start < bound && !engine::Application::quitRequested()) {
    engine.Step(run.frameSeconds);
    GameController_* running = RunningController();
    if (!running) continue;
    // Recomputed only when a new controller appears, and counted from the start of the run: one
    // found after 2 s with a 90 s countdown and 120 s of grace gives a bound of 212 s.
    if (running != controller) bound = engine::Time::unscaledTime() - start + running->gameTimer + run.graceSeconds;
    controller = running;
    if (controller->lastOverCheck || CompletePanelShown()) break;
  }
  result.playedSeconds = engine::Time::unscaledTime() - start;
  // curLevel counts from 0 and the result from 1, so a curLevel of 2 is reported as level 3.
  if (LevelManager* levels = LevelManager::instance.Get()) result.level = levels->curLevel + 1;
  if (!controller) {
    result.reason = "the level never started";
    return result;
  }
  result.secondsLeft = std::fmax(0.0f, controller->gameTimer);
  if (controller->lastOverCheck) {
    result.outcome = MissionResult::Outcome::Failed;
    // The countdown alone tells the two failures apart: with any time left the reason is a hazard,
    // at 0 or below it is the time.
    result.reason = controller->gameTimer <= 0 ? "time ran out" : "hit a hazard";
  } else if (!controller->completeCheck && CompletePanelShown()) {
    result.outcome = MissionResult::Outcome::Complete;
    result.stars = controller->starCount;
    result.cashPaid = controller->RewardStored() ? controller->rewardCash : 0;  // a refused payout paid nothing
  } else {
    result.reason = "the mission did not end within " + std::to_string(static_cast<int>(bound)) + " s";
  }
  return result;
}

std::string DescribeMissionResult(const MissionResult& r) {
  const std::string which = "mode " + std::to_string(r.mode) + " level " + std::to_string(r.level);
  switch (r.outcome) {
    case MissionResult::Outcome::Complete:
      // lround gives the nearest whole second, so 61.6 s left reads as 62.
      return "Mission complete: " + which + ", " + std::to_string(r.stars) + (r.stars == 1 ? " star, " : " stars, ") +
             std::to_string(static_cast<int>(std::lround(r.secondsLeft))) + " s left, " + std::to_string(r.cashPaid) +
             " cash paid";
    case MissionResult::Outcome::Failed:
      return "Mission failed: " + which + " (" + r.reason + ")";
    default:
      return "Mission unfinished: " + which + " (" + r.reason + ")";
  }
}

}  // namespace rescue::scenes
