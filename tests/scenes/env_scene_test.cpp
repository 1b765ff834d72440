/*
 * Checks the gameplay scene as it is built and as it reacts to play. The first tests compare its
 * objects with the names, fields and level table that other code relies on; the later ones open a
 * mission, close the objective and then drive events by moving the player, pressing buttons or
 * letting time run. Vehicle tests go through WalkIntoTheVehicle(), because controls, cameras and
 * vehicle canvases switch over only when the player on foot reaches the entry.
 */
#include "scenes/env_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/counter_check_point.h"
#include "game/game_controller.h"
#include "game/gamecomplete_script.h"
#include "game/level_manager.h"
#include "game/pause.h"
#include "game/sound_controller.h"
#include "game/state/pref_keys.h"
#include "game/stone_genrator.h"
#include "kits/car/car_controller.h"
#include "kits/heli/heli_controller.h"
#include "kits/minimap/mini_map.h"
#include "kits/traffic/traffic_spawner.h"
#include "kits/walker/pedestrian.h"
#include "kits/walker/player_walker.h"
#include "scenes/env_on_foot.h"
#include "scenes/level_table.h"
#include "scenes/persistent_objects.h"
#include "tests/scenes/env_fixture.h"

namespace rescue::testing {
namespace {

using engine::GameObject;

class EnvSceneTest : public SceneTest {
 protected:
  // Walks the player on foot onto the vehicle's entry, as a person would reach it.
  void WalkIntoTheVehicle(int mode, int level) {
    // Level numbers start at 1 in the names: mode 0, level 3 gives "Mode0Levels/Level_3".
    const std::string prefix = std::string(mode == 0 ? "Mode0Levels" : "Mode1Levels") + "/Level_" + std::to_string(level);
    // The walker is taken from the active one because each mode has its own player on foot. Call
    // this after CloseObjective() and before the player has entered a vehicle.
    GameObject* player = kits::PlayerWalker::Active() ? &kits::PlayerWalker::Active()->gameObject() : nullptr;
    ASSERT_NE(player, nullptr);
    player->transform.SetPosition(At(prefix + "/vehicleEntry")->transform.position());
    // Setting the position only places the player; the entry responds during these frames.
    Frames(2);
  }
  // Counts each child's own switch, not its visibility: a child switched on under a hidden parent
  // still counts. A result of 0 therefore means that every child is off itself.
  int ActiveChildren(std::string_view path) {
    int n = 0;
    for (auto& child : At(path)->children()) n += child->activeSelf() ? 1 : 0;
    return n;
  }
};

// Scenarios and the panels' buttons reach these by name.
TEST_F(EnvSceneTest, EveryPanelButtonAndTextIsThereUnderItsOwnName) {
  OpenEnv(0, 1);
  for (const char* button :
       {"UI/objectiveWait/ObjectiveWait_Off", "UI/hud/PausePanel", "UI/pausePanel/Resume", "UI/pausePanel/Retry",
        "UI/pausePanel/Home", "UI/notificationPanel/DisableNotificationPanel",
        "UI/notificationPanel1/DisableNotificationPanel1", "UI/gameOver/Retry", "UI/gameOver/Home",
        "UI/gameComplete/Retry_OnComplet", "UI/gameComplete/NextLevel", "UI/gameComplete/Home",
        "UI/rateUsPanel/GoTorateUS_OnComplete", "UI/rateUsPanel/RateUsPanel_Off", "UI/hud/SwitchPanel",
        "UI/panleMy/SwitchPanel_Off"}) {
    SCOPED_TRACE(button);
    GameObject* object = At(button);
    ASSERT_NE(object, nullptr);
    auto* b = object->GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr);
    // Exactly one listener: with none the button would do nothing, with two a press would run two
    // actions.
    EXPECT_EQ(b->listenerCount(), 1u);
  }
  // Partial paths are enough here: timerText sits under UI/hud and is found without its parents.
  for (const char* text : {"timerText", "storyText", "patientsCounterText", "GivenCheckPointTxt",
                           "CompletedCheckPointTxt", "gameComplete/rewardTxt"}) {
    SCOPED_TRACE(text);
    ASSERT_NE(At(text), nullptr);
    EXPECT_NE(At(text)->GetComponent<engine::Text>(), nullptr);
  }
  for (const char* star : {"gameComplete/img1", "gameComplete/img2", "gameComplete/img3"})
    EXPECT_NE(At(star)->GetComponent<engine::Image>(), nullptr) << star;
}

TEST_F(EnvSceneTest, ObjectsAreNamedAfterTheFieldsThatReachThem) {
  OpenEnv(0, 1);
  Pause& p = pause();
  EXPECT_EQ(At("UI")->GetComponent<Pause>(), &p);
  // Pairs each field with the name its object must carry, so renaming one without the other fails
  // here, as does a field left unset.
  const std::vector<std::pair<GameObject*, const char*>> fields{
      {p.gameOver, "gameOver"},
      {p.gameComplete, "gameComplete"},
      {p.pausePanel, "pausePanel"},
      {p.notificationPanel, "notificationPanel"},
      {p.notificationPanel1, "notificationPanel1"},
      {p.objectiveWait, "objectiveWait"},
      {p.helicopterCanvas, "helicopterCanvas"},
      {p.Loading_img, "Loading_img"},
      {&p.storyText->gameObject(), "storyText"},
      {&p.patientsCounterText->gameObject(), "patientsCounterText"},
      {p.controlsEnable, "controlsEnable"},
      {p.rateUsPanel, "rateUsPanel"},
      {p.isCamEnable, "isCamEnable"},
      {&p.GivenCheckPointTxt->gameObject(), "GivenCheckPointTxt"},
      {&p.CompletedCheckPointTxt->gameObject(), "CompletedCheckPointTxt"},
      {p.controllerDisable, "controllerDisable"},
      {levels().trafficSpawner, "trafficSpawner"},
      {levels().thirdPersonData1, "thirdPersonData1"},
      {levels().thirdPersonData2, "thirdPersonData2"},
      {levels().civiliansWalk, "civiliansWalk"},
      {levels().soldiersWalk, "soldiersWalk"},
      {levels().rccCanvas, "rccCanvas"},
      {levels().heliCanvas, "heliCanvas"},
  };
  for (auto& [object, name] : fields) {
    ASSERT_NE(object, nullptr) << name;
    EXPECT_EQ(object->name, name);
  }
  // The list sizes are fixed here on purpose: adding or removing a level means changing these
  // numbers too.
  ASSERT_EQ(levels().LevelList.size(), 15u);
  ASSERT_EQ(levels().LevelsList2.size(), 5u);
  for (int mode = 0; mode < 2; ++mode) {
    const auto& list = mode == 0 ? levels().LevelList : levels().LevelsList2;
    for (std::size_t i = 0; i < list.size(); ++i) {
      SCOPED_TRACE(list[i]->Path());
      // The lists count from 0 and the names from 1, so LevelList[0] must be Level_1; a level out
      // of order would start the wrong mission.
      EXPECT_EQ(list[i]->name, "Level_" + std::to_string(i + 1));
      // Even the selected level is still off, because the objective panel has not been closed yet.
      EXPECT_FALSE(list[i]->activeSelf());
      auto* mission = list[i]->GetComponent<GameController_>();
      ASSERT_NE(mission, nullptr);
      EXPECT_EQ(mission->player->name, "player");
      EXPECT_EQ((mode == 0 ? mission->rcCamera : mission->heliCamera)->name, mode == 0 ? "rcCamera" : "heliCamera");
      // Every mission writes to the same timer text on the HUD; levels have no timer of their own.
      EXPECT_EQ(mission->timerText, p.gameObject().FindChild("hud/timerText")->GetComponent<engine::Text>());
      EXPECT_NE(mission->player->GetComponent<CounterCheckPoint>(), nullptr);
      EXPECT_NE(mission->player->GetComponent<GamecompleteScript>(), nullptr);
      EXPECT_EQ(mission->player->GetComponent<CounterCheckPoint>()->Arrow->name, "Arrow");
      // Comparing with the mode checks both ways: a mode 0 player must have the car controller and
      // a mode 1 player must not, and the reverse for the helicopter.
      EXPECT_EQ(mission->player->GetComponent<kits::CarController>() != nullptr, mode == 0);
      EXPECT_EQ(mission->player->GetComponent<kits::HeliController>() != nullptr, mode == 1);
    }
  }
}

TEST_F(EnvSceneTest, LevelObjectsCarryTheLevelTablesMissions) {
  OpenEnv(0, 1);
  const scenes::LevelTable table = scenes::LevelTable::Load();
  for (int mode = 0; mode < 2; ++mode)
    for (int n = 1; n <= table.LevelCount(mode); ++n) {
      const scenes::LevelData data = table.Level(mode, n);
      // The table's levels start at 1 and the list at 0, so level 1 is entry 0.
      GameObject* level = (mode == 0 ? levels().LevelList : levels().LevelsList2)[n - 1];
      auto* mission = level->GetComponent<GameController_>();
      SCOPED_TRACE(level->Path());
      EXPECT_EQ(mission->givenCheckPoints, static_cast<int>(data.checkpoints.size()));
      ASSERT_EQ(mission->_checkpoints.size(), data.checkpoints.size());
      EXPECT_FLOAT_EQ(mission->gameTimer, data.countdown);
      EXPECT_EQ(mission->rewardCash, data.reward);
      for (std::size_t i = 0; i < data.checkpoints.size(); ++i) {
        GameObject* cp = mission->_checkpoints[i];
        EXPECT_EQ(cp->tag, "CheckPoint");
        // Only the first checkpoint starts switched on; the later ones must wait their turn.
        EXPECT_EQ(cp->activeSelf(), i == 0);
        EXPECT_GE(cp->ChildCount(), 1);
        EXPECT_EQ(cp->transform.position(), data.checkpoints[i].Position());
      }
      // Only direct children are counted, so hazards must hang straight under their level to match
      // the table.
      int hazards = 0;
      for (auto& child : level->children()) hazards += child->CompareTag("GameOver") ? 1 : 0;
      EXPECT_EQ(hazards, static_cast<int>(data.hazards.size()));
      // The search must include inactive objects, since the levels are still switched off at this
      // point.
      EXPECT_EQ(level->GetComponentInChildren<StoneGenrator>(true) != nullptr, data.stones.has_value());
      // The entry's tag depends on the mode, and each level needs exactly one: without it the
      // player could never board.
      int entries = 0;
      for (auto& child : level->children()) entries += child->CompareTag(mode == 0 ? "EnterCar" : "EnterHeli") ? 1 : 0;
      EXPECT_EQ(entries, 1);
    }
}

TEST_F(EnvSceneTest, HelicopterLevelTwoShowsOnlyModeOneObjects) {
  OpenEnv(1, 2);
  CloseObjective();
  EXPECT_TRUE(Active("thirdPersonData2"));
  EXPECT_TRUE(Active("Mode1Levels/Level_2"));
  // Together with the check on Level_2 this proves that no other level of the mode is on.
  EXPECT_EQ(ActiveChildren("Mode1Levels"), 1);
  EXPECT_TRUE(Active("soldiersWalk"));
  EXPECT_TRUE(Active("UI/helicopterCanvas"));
  // The vehicle's own canvas stays off while the player is on foot, although the control layer
  // above it is already showing.
  EXPECT_FALSE(Active("heliCanvas"));
  EXPECT_FALSE(Active("isCamEnable"));
  // Nothing of mode 0.
  EXPECT_FALSE(Active("thirdPersonData1"));
  EXPECT_EQ(ActiveChildren("Mode0Levels"), 0);
  EXPECT_FALSE(Active("civiliansWalk"));
  EXPECT_FALSE(Active("UI/controlsEnable"));
  EXPECT_FALSE(Active("rccCanvas"));
  // The player starts on foot at the level's start point.
  const scenes::LevelData data = scenes::LevelTable::Load().Level(1, 2);
  EXPECT_EQ(At("thirdPersonData2/Player")->transform.position(), data.playerStart.Position());
  EXPECT_EQ(kits::HeliController::Flying(), nullptr);
}

// The vehicles' control canvases sit under the panels' control layers: a panel that hides the
// controls also grounds the helicopter, and closing one never lets a player still on foot fly.
TEST_F(EnvSceneTest, PanelsSwitchTheHelicoptersControlsWithoutEverFlyingItBeforeTheEntry) {
  OpenEnv(1, 1);
  CloseObjective();
  EXPECT_TRUE(Press("PausePanel"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), Pause::kPausedTimeScale);
  EXPECT_TRUE(Press("pausePanel/Resume"));
  Frames(1);
  EXPECT_TRUE(Active("UI/helicopterCanvas"));
  // Resuming brings the control layer back, but the player has not reached the entry, so nothing
  // may fly yet.
  EXPECT_EQ(kits::HeliController::Flying(), nullptr);

  WalkIntoTheVehicle(1, 1);
  EXPECT_FALSE(Active("thirdPersonData2"));
  EXPECT_TRUE(Active("heliCanvas"));
  EXPECT_TRUE(Active("Mode1Levels/Level_1/heliCamera"));
  ASSERT_NE(kits::HeliController::Flying(), nullptr);

  pause().EnableNotificationPanel();
  // No frame runs between opening the panel and this check, so the helicopter must be grounded at
  // once, and released just as directly when the panel closes.
  EXPECT_EQ(kits::HeliController::Flying(), nullptr);
  EXPECT_TRUE(Press("notificationPanel/DisableNotificationPanel"));
  EXPECT_NE(kits::HeliController::Flying(), nullptr);
}

TEST_F(EnvSceneTest, TheCarsControlsShowOnceThePlayerIsInAndHideBehindPanels) {
  OpenEnv(0, 3);
  CloseObjective();
  EXPECT_TRUE(Active("UI/controlsEnable"));
  EXPECT_FALSE(Active("rccCanvas"));
  auto* car = At("Mode0Levels/Level_3/player")->GetComponent<kits::CarController>();
  // The parked car must not answer the controls while the player is still walking.
  EXPECT_FALSE(car->canControl);

  WalkIntoTheVehicle(0, 3);
  EXPECT_TRUE(car->canControl);
  EXPECT_TRUE(Active("rccCanvas"));
  EXPECT_TRUE(Active("Mode0Levels/Level_3/rcCamera"));
  EXPECT_FALSE(Active("Mode0Levels/Level_3/vehicleEntry"));
  // The view must pass to the vehicle's camera as well; an active camera object alone does not
  // show that it is the main one.
  EXPECT_EQ(engine::Camera::Main(), At("Mode0Levels/Level_3/rcCamera")->GetComponent<engine::Camera>());

  pause().EnableNotificationPanel1();
  EXPECT_FALSE(Active("rccCanvas"));
  EXPECT_TRUE(Press("notificationPanel1/DisableNotificationPanel1"));
  EXPECT_TRUE(Active("rccCanvas"));
}

TEST_F(EnvSceneTest, DrivingIntoALevelsFireEndsTheMission) {
  OpenEnv(0, 4);
  CloseObjective();
  WalkIntoTheVehicle(0, 4);
  GameObject* fire = At("Mode0Levels/Level_4/Hazard_1");
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->tag, "GameOver");
  // Moves the car itself onto the fire, which is why the player had to board first.
  At("Mode0Levels/Level_4/player")->transform.SetPosition(fire->transform.position());
  Frames(3);
  EXPECT_TRUE(Active("UI/gameOver"));
  EXPECT_FALSE(Active("UI/controlsEnable"));
  EXPECT_TRUE(controller().lastOverCheck);
  // Time remains on the countdown, so it was the fire and not the clock that ended the mission.
  EXPECT_GT(controller().gameTimer, 0);
}

TEST_F(EnvSceneTest, TheQuarryRollsStonesThatAreHazards) {
  OpenEnv(0, 6);
  CloseObjective();
  auto* generator = At("Mode0Levels/Level_6/StoneGenrator")->GetComponent<StoneGenrator>();
  ASSERT_NE(generator, nullptr);
  // Two intervals and a 0.1 s margin: with an interval of 3 s this runs 6.1 s, enough for stones
  // at 3 and 6 but not for the one at 9.
  RunSeconds(generator->stoneGenratTiming * 2 + 0.1);
  std::vector<GameObject*> stones;
  // The stones are looked up among the scene's roots, as they are not placed under the level or
  // its generator.
  for (auto& root : engine.activeScene()->roots())
    if (root->name == "Stone") stones.push_back(root.get());
  ASSERT_EQ(stones.size(), 2u);
  for (GameObject* stone : stones) {
    EXPECT_EQ(stone->tag, "GameOver");
    // A greater z than the spawn point shows that the stone has rolled and not just appeared.
    EXPECT_GT(stone->transform.position().z, generator->stonePosition->transform.position().z);
  }
}

TEST_F(EnvSceneTest, TheCityFillsWithTrafficAndTheModesCrowd) {
  OpenEnv(0, 1);
  CloseObjective();
  RunSeconds(2);
  auto* spawner = At("trafficSpawner")->GetComponent<kits::TrafficSpawner>();
  // An exact count: the spawner must reach its full number of cars within the two seconds and not
  // go past it.
  EXPECT_EQ(spawner->CarCount(), scenes::kTrafficCars);
  EXPECT_EQ(spawner->transform().position(), At("isCamEnable")->transform.position());
  std::vector<kits::Pedestrian*> walkers;
  // The walkers are gathered from the crowd's second child, so the order of the children under
  // civiliansWalk matters to this test.
  At("civiliansWalk")->Child(1)->GetComponentsInChildren(walkers);
  EXPECT_GE(walkers.size(), 30u);
}

TEST_F(EnvSceneTest, TheMiniMapFollowsTheVehicleOfTheLevelLastChosen) {
  // OpenEnv() sets only the selection in memory. The stored level number is a separate value, and
  // it has to be there before the scene loads for the map to pick the right vehicle.
  engine::Prefs::SetInt(keys::kLevelNo, 4);
  OpenEnv(0, 4);
  CloseObjective();
  auto* map = engine.FindObjectOfType<kits::MiniMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->followed(), At("Mode0Levels/Level_4/player"));
  EXPECT_TRUE(map->shown());
}

TEST_F(EnvSceneTest, ReloadingTheSceneKeepsOneOfEachPersistentObject) {
  OpenEnv(0, 1);
  for (int i = 0; i < 2; ++i) {
    // Unlike LoadSceneNow(), this load is given frames to take effect. Two rounds give a duplicate
    // two chances to appear.
    engine.LoadScene("Env");
    Frames(2);
  }
  int roots = 0;
  // All loaded scenes are searched, since an object that survives a reload need not belong to the
  // active scene.
  for (engine::Scene* scene : engine.LoadedScenes())
    for (auto& root : scene->roots()) roots += root->name == scenes::kMakerRootName ? 1 : 0;
  EXPECT_EQ(roots, 1);
  // Counted separately from the root, because a second sound controller could also appear under
  // another object.
  EXPECT_EQ(engine.FindObjectsOfType<SoundController>().size(), 1u);
}

}  // namespace
}  // namespace rescue::testing
