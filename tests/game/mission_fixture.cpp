/*
 * Builds the scene that the mission tests run in and drives it much as a player would. LoadMission
 * writes the mode and level into shared statics, registers a scene whose builder calls
 * BuildMissionScene, loads it and runs one frame. StartLevel then presses the objective's button,
 * after which checkpoints can be reported to the level's controller. The other helpers look
 * objects up by path or type and turn a failed lookup into a test failure.
 */
#include "tests/game/mission_fixture.h"

#include <vector>

#include "ads/kavo_ads_manager.h"
#include "analytics/kavo_analytics_manager.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/core/engine.h"
#include "engine/render/render.h"
#include "engine/settings/prefs.h"
#include "game/game_clips.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "game/pause.h"
#include "game/state/constant.h"
#include "menus/level_controller.h"
#include "scenes/env_levels.h"
#include "scenes/env_on_foot.h"
#include "scenes/env_ui.h"
#include "package/kavo_logs_manager.h"
#include "sdks/analytics_journal.h"

namespace rescue::testing {

using engine::GameObject;

namespace {

// The crowds' walkers are built facing north; turned, they show the reset of a mission's start.
void TurnWalkers(GameObject& group) {
  // The walkers hang under the group's second child; a group without one is left alone.
  GameObject* walkers = group.Child(1);
  if (!walkers) return;
  // Headings run 40, 80 and so on up to 320 degrees and repeat after eight walkers. The + 1 keeps
  // the first of each eight off 0, the heading they were built with, so a later reset is visible
  // on each walker.
  for (int i = 0; i < walkers->ChildCount(); ++i)
    walkers->Child(i)->transform.SetLocalEulerAngles({0, 40.0f * static_cast<float>(i % 8 + 1), 0});
}

void OverrideLevels(const std::vector<GameObject*>& levels, const MissionSetup& setup) {
  for (GameObject* level : levels) {
    auto* controller = level->GetComponent<GameController_>();
    // A level object without a controller has no countdown or reward to override and stays as
    // built.
    if (!controller) continue;
    controller->gameTimer = setup.countdown;
    controller->rewardCash = setup.reward;
  }
}

}  // namespace

void BuildMissionScene(engine::Scene& scene, const MissionSetup& setup) {
  if (setup.soundPlayer) AddSoundPlayer(scene.CreateObject("soundController"));

  GameObject& kavoRoot = scene.CreateObject("KavoRoot");
  kavoRoot.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
  kavoRoot.AddComponent<kavo::KavoAdsManager>()._AllEnabled = true;
  kavoRoot.AddComponent<kavo::KavoAnalyticsManager>();

  // The people, the panels and the HUD, and the level set-up, as the gameplay scene builds them;
  // the overview camera is a plain one where the scene puts it, and the traffic spawner a bare
  // object.
  GameObject& overview = scene.CreateObject("isCamEnable");
  overview.transform.SetPosition({0, 80, 0});
  overview.AddComponent<engine::Camera>();
  const scenes::OnFoot onFoot1 = scenes::BuildOnFoot(scene, 0);
  const scenes::OnFoot onFoot2 = scenes::BuildOnFoot(scene, 1);
  GameObject& civilians = scenes::BuildCrowd(scene, 0);
  GameObject& soldiers = scenes::BuildCrowd(scene, 1);
  // The UI builder takes the overview camera's address and the level set-up below takes the UI and
  // the other objects, so this order of creation has to stay.
  const scenes::EnvUi ui = scenes::BuildEnvUi(scene, &overview);
  GameObject& spawner = scene.CreateObject("trafficSpawner");
  const scenes::LevelSetUp built =
      scenes::BuildLevelSetUp(scene, ui, {&overview, onFoot1, onFoot2, &civilians, &soldiers, &spawner});

  // The case's overrides on what was built.
  TurnWalkers(civilians);
  TurnWalkers(soldiers);
  // Both modes are overridden, whichever one is selected, and this happens inside the scene
  // builder, before the scene's first frame.
  OverrideLevels(built.mode0.levels, setup);
  OverrideLevels(built.mode1.levels, setup);
  // The level objects of mode 1 remain in the scene with their overrides; just the manager's list
  // of them is emptied.
  if (!setup.mode1Levels) built.manager->LevelsList2.clear();
}

// ---------------------------------------------------------------- GameTest

int GameTest::Events(std::string_view name) { return sdks::AnalyticsJournal::CountSinceMark(name); }

int GameTest::Played(engine::AudioEvent::Kind kind, const std::string& clip) {
  return engine::Audio::recorder()->Count(kind, clip);
}

// ---------------------------------------------------------------- MissionTest

void MissionTest::LoadMission(int mode, int level, const MissionSetup& s) {
  setup = s;
  Constant::SelectedMode = mode;
  LevelController::SelectedLevel = level;
  // The engine keeps the builder under "Env" and runs it again when a retry or the next level
  // reloads that name. By then `s`, which may be a default temporary, is gone, so the lambda owns
  // a copy. A reload therefore gets the same countdown and reward.
  const MissionSetup copy = s;
  engine.RegisterScene("Env", [copy](engine::Scene& scene) { BuildMissionScene(scene, copy); });
  engine.LoadSceneNow("Env");
  // This hook is called from here and not from the builder, so a reload of "Env" does not repeat
  // it.
  if (s.beforeFirstFrame) s.beforeFirstFrame();
  Frames(1);
}

void MissionTest::StartLevel() {
  Press("objectiveWait/ObjectiveWait_Off");
  Frames(1);
}

void MissionTest::ReachCheckpoint() {
  // The static count goes up first, so both controller calls already see this checkpoint as
  // reached.
  ++GameController_::totalCheckedPoints;
  controller().StopPlayer();
  controller().GameCompleteFunc();
}

void MissionTest::ReachAllCheckpoints() { ReachCheckpoints(controller().givenCheckPoints); }

void MissionTest::Press(std::string_view path) {
  // With false the search covers active objects, so a button on a hidden panel fails the test
  // instead of being pressed.
  GameObject* object = engine.FindPath(path, false);
  // A failed ASSERT leaves this function but not the calling test, which carries on with its next
  // line.
  ASSERT_NE(object, nullptr) << "no active " << path;
  auto* button = object->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr) << path << " is not a button";
  EXPECT_TRUE(button->Press()) << path << " did not react";
}

Pause& MissionTest::pause() {
  auto* found = engine.FindObjectOfType<Pause>();
  EXPECT_NE(found, nullptr);
  return *found;
}

LevelManager& MissionTest::levels() {
  auto* found = engine.FindObjectOfType<LevelManager>();
  EXPECT_NE(found, nullptr);
  return *found;
}

GameController_& MissionTest::controller() {
  GameController_* found = levels().gameController.Get();
  EXPECT_NE(found, nullptr);
  return *found;
}

GameObject* MissionTest::At(std::string_view path) const { return engine.FindPath(path, true); }

// The lookup includes inactive objects, so a mistyped path is reported as missing. Without that,
// EXPECT_FALSE(Active(...)) would pass on a path that does not exist.
bool MissionTest::Active(std::string_view path) const {
  GameObject* object = At(path);
  EXPECT_NE(object, nullptr) << "no object " << path;
  return object && object->activeInHierarchy();
}

bool MissionTest::OwnFlag(std::string_view path) const {
  GameObject* object = At(path);
  EXPECT_NE(object, nullptr) << "no object " << path;
  return object && object->activeSelf();
}

// A missing object and an object without a Text both fail the test and yield an empty string, so
// nothing null is dereferenced.
std::string MissionTest::TextAt(std::string_view path) const {
  GameObject* object = At(path);
  auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
  EXPECT_NE(text, nullptr) << "no text on " << path;
  return text ? text->text : std::string();
}

}  // namespace rescue::testing
