// Which level a mission plays once it is entered by next level, retry or straight from the
// command line, and what the stored progress and the mini-map make of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/settings/prefs.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "kits/autopilot/autopilot.h"
#include "kits/minimap/mini_map.h"
#include "menus/level_controller.h"
#include "scenes/autoplay_mission.h"
#include "scenes/direct_start.h"
#include "tests/scenes/env_fixture.h"

namespace rescue::testing {
namespace {

class LevelPlayedTest : public SceneTest {
 protected:
  engine::GameObject* MapFollows() { return engine.FindObjectOfType<kits::MiniMap>()->followed(); }
  engine::GameObject* Vehicle(int mode, int level) {
    return At(std::string(mode == 0 ? "Mode0Levels" : "Mode1Levels") + "/Level_" + std::to_string(level) + "/player");
  }
  // The autopilot wins `level` of `mode` from a fresh install, as `--autoplay` does; then hands
  // the complete panel back to the test.
  void WinStraightFromTheCommandLine(int mode, int level) {
    scenes::MissionRun run;
    run.mode = mode;
    run.level = level;
    ASSERT_EQ(scenes::PlayMissionWithAutopilot(engine, run).outcome, scenes::MissionResult::Outcome::Complete);
    kits::Autopilot::SetEnabled(false);
    ASSERT_TRUE(Active("UI/gameComplete"));
  }
  void FinishLoadAndStart() {
    Frames(4);  // next level loads at once, replay in the background
    CloseObjective();
  }
};

TEST_F(LevelPlayedTest, AMissionEnteredWithoutALevelPlaysLevelOneAndTheMapFollowsIt) {
  OpenEnv(0, 0);
  EXPECT_EQ(MapFollows(), nullptr);  // nothing to follow before the level is settled
  CloseObjective();
  EXPECT_EQ(LevelController::SelectedLevel, 1);
  EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelNo, 0), 1);
  EXPECT_EQ(MapFollows(), Vehicle(0, 1));
}

TEST_F(LevelPlayedTest, ASelectionPastTheLastLevelPlaysTheLastOneAndTheMapFollowsIt) {
  engine::Prefs::SetInt(keys::kLevelNo, 9);
  OpenEnv(1, 9);
  CloseObjective();
  EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelNo, 0), 5);
  EXPECT_EQ(MapFollows(), Vehicle(1, 5));
}

// A fresh install that goes straight into level 1 has the unlock keys the level screen would
// have stored, so the win unlocks level 2 and next level plays it.
TEST_F(LevelPlayedTest, WinningLevelOneStraightFromAFreshInstallUnlocksLevelTwoAndNextPlaysIt) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    engine::Prefs::DeleteAll();
    WinStraightFromTheCommandLine(mode, 1);
    EXPECT_EQ(engine::Prefs::GetInt(keys::UnlockKey(mode), 0), 2);
    EXPECT_EQ(engine::Prefs::GetInt(keys::UnlockKey(1 - mode), 0), 1);
    EXPECT_EQ(LevelController::SelectedLevel, 2);
    ASSERT_TRUE(Press("gameComplete/NextLevel"));
    FinishLoadAndStart();
    EXPECT_EQ(LevelController::SelectedLevel, 2);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelNo, 0), 2);
    EXPECT_TRUE(Active(std::string(mode == 0 ? "Mode0Levels" : "Mode1Levels") + "/Level_2"));
    EXPECT_EQ(MapFollows(), Vehicle(mode, 2));
  }
}

TEST_F(LevelPlayedTest, ReplayAfterAWinPlaysTheLevelJustWonAndTheMapFollowsIt) {
  WinStraightFromTheCommandLine(0, 1);
  ASSERT_TRUE(Press("gameComplete/Retry_OnComplet"));
  FinishLoadAndStart();
  EXPECT_EQ(LevelController::SelectedLevel, 1);
  EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelNo, 0), 1);
  EXPECT_EQ(MapFollows(), Vehicle(0, 1));
}

TEST_F(LevelPlayedTest, DirectSelectionStoresWhatALevelButtonStoresAndKeepsExistingUnlocks) {
  engine::Prefs::SetInt(keys::kTotalLevelsUnlock, 6);
  scenes::SelectMissionDirectly(0, 4);
  EXPECT_EQ(Constant::SelectedMode, 0);
  EXPECT_EQ(LevelController::SelectedLevel, 4);
  EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelCheck, -1), 3);
  EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelNo, 0), 4);
  EXPECT_EQ(engine::Prefs::GetInt(keys::kTotalLevelsUnlock, 0), 6);
  EXPECT_EQ(engine::Prefs::GetInt(keys::kTotalLevelsUnlockMode1, 0), 1);
}

}  // namespace
}  // namespace rescue::testing
