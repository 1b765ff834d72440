/*
 * Sets up a mission in stages. Start settles which LevelManager stays, hides both walker groups
 * and places the traffic spawner. InitLevel runs later, when Pause closes the objective: it picks
 * the level object, activates it and keeps its GameController_ in gameController.
 * Enable_Vehicle_Mode and Enable_Heli_Mode work through that handle, so they must come after
 * InitLevel. Scene objects that are not set are skipped rather than ending the mission.
 */
#include "game/level_manager.h"

#include <string>

#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "game/game_controller.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "game/state/selection.h"
#include "kits/car/car_controller.h"

namespace rescue {

engine::Ref<LevelManager> LevelManager::instance;

namespace {

void Show(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

void WarnMissing(const char* field) {
  engine::Log::Warning(std::string("LevelManager: ") + field + " is not set; that step is skipped");
}

}  // namespace

// Both members are read when the object is built, so a selection changed afterwards does not reach
// this LevelManager; whoever changes it must do so before the scene loads.
LevelManager::LevelManager()
    : curLevel(Constant::LevelIndex(Selection::SelectedLevel)), selectedLevel_(Selection::SelectedLevel) {}

void LevelManager::Start() {
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
  Singleton();
  // Singleton returns here even for a duplicate; without this check the duplicate would go on to
  // start a spawner repeat of its own.
  if (instance != this) return;  // this object is on its way out
  Show(civiliansWalk, false);
  Show(soldiersWalk, false);
  // Set up before the first call so that a camera found at once cancels the repeat.
  InvokeRepeating(kSpawnerCall, [this] { TrafficSpawner(); }, kSpawnerRetrySeconds, kSpawnerRetrySeconds);
  // Tries at once, since the repeat set up above makes its first call only after 0.5 s.
  TrafficSpawner();
}

void LevelManager::Singleton() {
  LevelManager* current = instance.Get();
  if (current && current != this) {
    engine::Log::Warning("LevelManager: a second one in the scene removes its own object " + gameObject().Path());
    engine::Engine::Current().Destroy(&gameObject());
    return;
  }
  instance = this;
}

// Runs every 0.5 s until a camera in the list is active, then cancels itself, so later camera
// switches do not move the spawner. An unset spawner also ends the repeat, as waiting would not
// supply one.
void LevelManager::TrafficSpawner() {
  if (!trafficSpawner) {
    WarnMissing("trafficSpawner");
    CancelInvoke(kSpawnerCall);
    return;
  }
  bool placed = false;
  // There is no break on a match: with cameras 0 and 2 active, the spawner is moved twice and ends
  // at camera 2.
  for (engine::GameObject* camera : cameras) {
    if (!camera || !camera->activeInHierarchy()) continue;
    trafficSpawner->transform.SetPosition(camera->transform.position());
    placed = true;
  }
  if (placed) CancelInvoke(kSpawnerCall);
}

// Brings curLevel into the list, so that a mission entered without the menus (level 0) or a
// selection moved past the last level still plays a real level, and keeps the selection in step
// so that stars, unlock and events name the level actually played.
engine::GameObject* LevelManager::SelectLevelObject(const std::vector<engine::GameObject*>& list, int mode) {
  const int count = static_cast<int>(list.size());
  if (count == 0) {
    engine::Log::Error("LevelManager: mode " + std::to_string(mode) + " has no level objects; no level is set up");
    return nullptr;
  }
  // With 10 levels the valid indexes are 0 to 9: -1 becomes 0 and 10 becomes 9, which the log
  // calls levels 1 and 10.
  if (curLevel < 0) {
    engine::Log::Info("LevelManager: no level selected (" + std::to_string(selectedLevel_) + "); playing level 1");
    curLevel = 0;
  } else if (curLevel >= count) {
    engine::Log::Warning("LevelManager: level " + std::to_string(selectedLevel_) + " is past the " +
                         std::to_string(count) + " levels of mode " + std::to_string(mode) + "; playing level " +
                         std::to_string(count));
    curLevel = count - 1;
  }
  // The selection counts from 1 and curLevel from 0, so index 4 is written back as level 5.
  Selection::SelectedLevel = curLevel + 1;
  // The mini-map follows "LevelNo"; a mission entered by next level, retry or without the menus
  // never pressed a level button, so the level played is stored here.
  if (engine::Prefs::GetInt(keys::kLevelNo, 0) != curLevel + 1) engine::Prefs::SetInt(keys::kLevelNo, curLevel + 1);
  // The index is within the list by now, but the entry itself can still be null; the caller then
  // sets nothing up.
  engine::GameObject* level = list[curLevel];
  if (!level) engine::Log::Error("LevelManager: level object " + std::to_string(curLevel + 1) + " of mode " +
                                 std::to_string(mode) + " is not set; no level is set up");
  return level;
}

void LevelManager::InitLevel() {
  const int mode = Constant::SelectedMode;
  if (mode != 0 && mode != 1) {
    engine::Log::Warning("LevelManager: mode " + std::to_string(mode) + " has no levels; nothing is set up");
    return;
  }
  // Asked for only after the mode check, so an unknown mode leaves the selection and the stored
  // level number untouched.
  engine::GameObject* level = SelectLevelObject(mode == 0 ? LevelList : LevelsList2, mode);
  if (!level) return;

  if (mode == 0) {
    Show(thirdPersonData1, true);
    level->SetActive(true);
    gameController = level->GetComponentInChildren<GameController_>(true);
    if (auto* controller = gameController.Get()) {
      // Holds the car still while the player is on foot; Enable_Vehicle_Mode sets the flag back to
      // true and shows the camera hidden below.
      if (auto* car = controller->rCController.Get())
        car->canControl = false;
      else
        engine::Log::Warning("LevelManager: the level's controller has no car controller to hold");
      Show(controller->rcCamera, false);
    }
    Show(rccCanvas, false);
  } else {
    Show(thirdPersonData2, true);
    // In this mode the controller is looked up and its camera switched off before the level object
    // is activated; mode 0 activates the level first.
    gameController = level->GetComponentInChildren<GameController_>(true);
    Show(heliCanvas, false);
    if (auto* controller = gameController.Get()) Show(controller->heliCamera, false);
    level->SetActive(true);
  }
  if (!gameController)
    engine::Log::Error("LevelManager: level " + std::to_string(curLevel + 1) + " of mode " + std::to_string(mode) +
                       " has no GameController_; the vehicle cannot be handed over");
  ShowWalkers(mode == 0 ? civiliansWalk : soldiersWalk, mode == 0 ? "civiliansWalk" : "soldiersWalk");
}

// Shows the group and resets each walker's rotation to zero. Child index 1 is the second child; a
// group without one is still shown, with no rotations changed.
void LevelManager::ShowWalkers(engine::GameObject* group, const char* field) {
  if (!group) return WarnMissing(field);
  group->SetActive(true);
  engine::GameObject* walkers = group->Child(1);
  if (!walkers) return;
  for (auto& walker : walkers->children()) walker->transform.SetEulerAngles({0, 0, 0});
}

// Reverses the mode 0 set-up made by InitLevel. The on-foot objects and the canvas switch in any
// case; control and camera need the level's controller.
void LevelManager::Enable_Vehicle_Mode() {
  Show(thirdPersonData1, false);
  if (auto* controller = gameController.Get()) {
    if (auto* car = controller->rCController.Get())
      car->canControl = true;
    else
      engine::Log::Warning("LevelManager: no car controller to hand control to");
    Show(controller->rcCamera, true);
  } else {
    engine::Log::Warning("LevelManager: Enable_Vehicle_Mode before a level was set up");
  }
  Show(rccCanvas, true);
}

// The mode 1 counterpart of Enable_Vehicle_Mode. No control flag is set here, just the camera and
// the canvas.
void LevelManager::Enable_Heli_Mode() {
  Show(thirdPersonData2, false);
  if (auto* controller = gameController.Get())
    Show(controller->heliCamera, true);
  else
    engine::Log::Warning("LevelManager: Enable_Heli_Mode before a level was set up");
  Show(heliCanvas, true);
}

}  // namespace rescue
