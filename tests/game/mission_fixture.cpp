#include "tests/game/mission_fixture.h"


#include "ads/kavo_ads_manager.h"
#include "analytics/kavo_analytics_manager.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/settings/prefs.h"
#include "game/game_clips.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "game/pause.h"
#include "game/state/constant.h"
#include "kits/car/car_controller.h"
#include "menus/level_controller.h"
#include "scenes/env_ui.h"
#include "package/kavo_logs_manager.h"
#include "sdks/analytics_journal.h"

namespace rescue::testing {

using engine::GameObject;

namespace {


GameObject& Child(GameObject& parent, std::string name, bool active = true) {
  GameObject& child = parent.CreateChild(std::move(name));
  child.SetActive(active);
  return child;
}

// A walkers group: the walkers sit under its second child, turned so that a reset shows.
GameObject& WalkersGroup(engine::Scene& scene, std::string name) {
  GameObject& group = scene.CreateObject(std::move(name));
  group.CreateChild("paths");
  GameObject& walkers = group.CreateChild("walkers");
  for (int i = 0; i < 3; ++i) walkers.CreateChild("walker" + std::to_string(i)).transform.SetLocalEulerAngles({0, 40.0f * (i + 1), 0});
  return group;
}

void BuildLevel(GameObject& list, int mode, int number, const MissionSetup& setup, const scenes::EnvUi& ui) {
  GameObject& level = Child(list, "Level" + std::to_string(number), false);
  auto& controller = level.AddComponent<GameController_>();
  GameObject& player = level.CreateChild("player");
  player.AddComponent<engine::Rigidbody>();
  player.AddComponent<engine::BoxCollider>();
  if (mode == 0) player.AddComponent<kits::CarController>();
  controller.player = &player;
  controller.rcCamera = &level.CreateChild("rcCamera");
  controller.rcCamera->AddComponent<engine::Camera>();
  controller.heliCamera = &level.CreateChild("heliCamera");
  controller.heliCamera->AddComponent<engine::Camera>();
  controller.animationbtn = ui.animationbtn;
  controller.animTruck = &Child(level, "animTruck", false);
  for (int i = 1; i <= setup.checkpoints; ++i) {
    GameObject& checkpoint = Child(level, "checkpoint" + std::to_string(i), i == 1);
    checkpoint.tag = "CheckPoint";
    checkpoint.CreateChild("marker").AddComponent<engine::ShapeRenderer>().color = engine::Color::Red();
    controller._checkpoints.push_back(&checkpoint);
  }
  controller.givenCheckPoints = setup.checkpoints;
  controller.gameTimer = setup.countdown;
  controller.rewardCash = setup.reward;
  controller.timerText = ui.timerText;
  controller.rewardTxt = ui.rewardTxt;
  controller.img1 = ui.img1;
  controller.img2 = ui.img2;
  controller.img3 = ui.img3;
}

}  // namespace

void BuildMissionScene(engine::Scene& scene, const MissionSetup& setup) {
  if (setup.soundPlayer) AddSoundPlayer(scene.CreateObject("soundController"));

  GameObject& kavoRoot = scene.CreateObject("KavoRoot");
  kavoRoot.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
  kavoRoot.AddComponent<kavo::KavoAdsManager>()._AllEnabled = true;
  kavoRoot.AddComponent<kavo::KavoAnalyticsManager>();

  // The panels and the HUD, as the gameplay scene builds them; the overview camera is a plain one.
  GameObject& overview = scene.CreateObject("isCamEnable");
  overview.AddComponent<engine::Camera>();
  const scenes::EnvUi ui = scenes::BuildEnvUi(scene, &overview);

  // The level set-up.
  auto& levels = scene.CreateObject("LevelManager").AddComponent<LevelManager>();
  levels.trafficSpawner = &scene.CreateObject("trafficSpawner");
  GameObject& cameras = scene.CreateObject("cameras");
  for (std::size_t i = 0; i < setup.activeCameras.size(); ++i) {
    GameObject& camera = Child(cameras, "Camera" + std::to_string(i + 1), setup.activeCameras[i]);
    camera.AddComponent<engine::Camera>();
    camera.transform.SetPosition({10.0f * (i + 1), 0, -5.0f * (i + 1)});
    levels.cameras.push_back(&camera);
  }
  levels.thirdPersonData1 = &scene.CreateObject("thirdPersonData1");
  levels.thirdPersonData1->SetActive(false);
  levels.thirdPersonData2 = &scene.CreateObject("thirdPersonData2");
  levels.thirdPersonData2->SetActive(false);
  levels.civiliansWalk = &WalkersGroup(scene, "civiliansWalk");
  levels.soldiersWalk = &WalkersGroup(scene, "soldiersWalk");
  levels.rccCanvas = ui.rccCanvas;
  levels.heliCanvas = ui.heliCanvas;
  GameObject& list0 = scene.CreateObject("LevelList");
  for (int n = 1; n <= setup.levelsMode0; ++n) {
    BuildLevel(list0, 0, n, setup, ui);
    levels.LevelList.push_back(list0.children().back().get());
  }
  GameObject& list1 = scene.CreateObject("LevelsList2");
  for (int n = 1; n <= setup.levelsMode1; ++n) {
    BuildLevel(list1, 1, n, setup, ui);
    levels.LevelsList2.push_back(list1.children().back().get());
  }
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
  const MissionSetup copy = s;
  engine.RegisterScene("Env", [copy](engine::Scene& scene) { BuildMissionScene(scene, copy); });
  engine.LoadSceneNow("Env");
  Frames(1);
}

void MissionTest::StartLevel() {
  Press("objectiveWait/ObjectiveWait_Off");
  Frames(1);
}

void MissionTest::ReachCheckpoint() {
  ++GameController_::totalCheckedPoints;
  controller().StopPlayer();
  controller().GameCompleteFunc();
}

void MissionTest::Press(std::string_view path) {
  GameObject* object = engine.FindPath(path, false);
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

std::string MissionTest::TextAt(std::string_view path) const {
  GameObject* object = At(path);
  auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
  EXPECT_NE(text, nullptr) << "no text on " << path;
  return text ? text->text : std::string();
}

}  // namespace rescue::testing
