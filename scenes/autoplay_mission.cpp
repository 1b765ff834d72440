#include "scenes/autoplay_mission.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "kits/walker/player_walker.h"
#include "kits/car/car_controller.h"
#include "kits/traffic/traffic_car.h"

#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "game/constant.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "game/pause.h"
#include "game/pref_keys.h"
#include "kits/autopilot/autopilot.h"
#include "menus/level_controller.h"
#include "scenes/env_scene.h"
#include "scenes/level_table.h"

namespace rescue::scenes {

namespace {

GameController_* RunningController() {
  LevelManager* levels = LevelManager::instance.Get();
  return levels ? levels->gameController.Get() : nullptr;
}

bool CompletePanelShown() {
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
  Constant::SelectedMode = run.mode;
  LevelController::SelectedLevel = run.level;
  engine::Prefs::SetInt(keys::kLevelNo, run.level);
  engine::Time::SetTimeScale(1);
  kits::Autopilot::SetEnabled(true);
  engine.LoadScene(kEnvScene);

  const double start = engine::Time::unscaledTime();
  const double bound = LevelTable::Load().Level(run.mode, run.level).countdown + run.graceSeconds;
  GameController_* controller = nullptr;
  while (engine::Time::unscaledTime() - start < bound && !engine::Application::quitRequested()) {
    engine.Step(run.frameSeconds);
    controller = RunningController();
    if (std::getenv("RESCUE_DEBUG") && engine::Time::frameCount() % 120 == 0) {
      auto* w = kits::PlayerWalker::Active();
      auto* c = kits::CarController::Controlled();
      auto* ap = engine.FindObjectOfType<kits::Autopilot>();
      std::fprintf(stderr, "t=%.1f walker=%s car=%s ap=%s ts=%.4f\n", engine::Time::unscaledTime(),
        w ? (std::to_string(w->transform().position().x) + "," + std::to_string(w->transform().position().z)).c_str() : "-",
        c ? (std::to_string(c->transform().position().x) + "," + std::to_string(c->transform().position().z)).c_str() : "-",
        ap ? ap->stateLine().c_str() : "-", engine::Time::timeScale());
      if (c) for (auto* t : engine.FindObjectsOfType<kits::TrafficCar>()) {
        auto p = t->transform().position();
        if (engine::GroundDistance(p, c->transform().position()) < 15)
          std::fprintf(stderr, "   traffic %s at %.1f,%.1f yaw %.0f speed %.1f blocked %d rev %d from %d to %d\n", t->gameObject().name.c_str(), p.x, p.z, t->transform().yaw(), t->speed(), t->blocked(), t->reversing(), t->fromNode(), t->toNode());
      }
      if (c) std::fprintf(stderr, "   car yaw %.0f\n", c->transform().yaw());
    }
    if (!controller) continue;
    if (controller->lastOverCheck || CompletePanelShown()) break;
  }
  result.playedSeconds = engine::Time::unscaledTime() - start;
  if (LevelManager* levels = LevelManager::instance.Get()) result.level = levels->curLevel + 1;
  if (!controller) {
    result.reason = "the level never started";
    return result;
  }
  result.secondsLeft = std::fmax(0.0f, controller->gameTimer);
  if (controller->lastOverCheck) {
    result.outcome = MissionResult::Outcome::Failed;
    result.reason = controller->gameTimer <= 0 ? "time ran out" : "hit a hazard";
  } else if (!controller->completeCheck && CompletePanelShown()) {
    result.outcome = MissionResult::Outcome::Complete;
    result.stars = controller->starCount;
    result.cashPaid = controller->rewardCash;
  } else {
    result.reason = "the mission did not end within " + std::to_string(static_cast<int>(bound)) + " s";
  }
  return result;
}

std::string DescribeMissionResult(const MissionResult& r) {
  const std::string which = "mode " + std::to_string(r.mode) + " level " + std::to_string(r.level);
  switch (r.outcome) {
    case MissionResult::Outcome::Complete:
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
