/*
 * Checks how a mission scene is set up from the selected mode and level, and how control passes
 * from the player on foot to the vehicle. The selection is first brought into the mode's range,
 * then one level object of that mode is shown and the other mode's objects stay hidden. Closing
 * the objective puts the player on foot, and a later Enable call swaps in the vehicle's camera and
 * canvas. Alongside this, a repeating call places the traffic spawner at a camera and ends once it
 * has found one.
 */
#include "game/level_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "game/game_controller.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "kits/car/car_controller.h"
#include "menus/level_controller.h"
#include "tests/game/mission_fixture.h"

namespace rescue::testing {
namespace {

class LevelManagerTest : public MissionTest {
 protected:
  // Counts the direct children that are switched on, so a test can show that exactly one level is
  // visible and not merely that the expected one is.
  int ActiveLevels(std::string_view list) {
    int n = 0;
    for (auto& level : At(list)->children()) n += level->activeSelf() ? 1 : 0;
    return n;
  }
  bool WalkersFaceNorth(std::string_view group) {
    // The walkers hang under the group's second child, so the order of children in the scene
    // matters. An empty list would return true, which is why the tests first assert false before
    // the set-up.
    for (auto& walker : At(group)->Child(1)->children())
      if (!(walker->transform.eulerAngles() == engine::Vec3{0, 0, 0})) return false;
    return true;
  }
};

TEST_F(LevelManagerTest, FirstFrameHidesTheWalkersAndAsksForThreeHundredFramesPerSecond) {
  // Starts from another rate, so the check cannot pass on a value left over from before.
  engine::Application::SetTargetFrameRate(60);
  LoadMission(1, 1);
  EXPECT_EQ(engine::Application::targetFrameRate(), LevelManager::kTargetFrameRate);
  EXPECT_FALSE(Active("civiliansWalk"));
  EXPECT_FALSE(Active("soldiersWalk"));
}

TEST_F(LevelManagerTest, HelicopterLevelShowsOnlyThatModesObjects) {
  LoadMission(1, 2);
  // The set-up faces the crowd north; from the next frame on its walkers turn as they walk.
  ASSERT_FALSE(WalkersFaceNorth("soldiersWalk"));
  Press("objectiveWait/ObjectiveWait_Off");
  EXPECT_TRUE(WalkersFaceNorth("soldiersWalk"));
  Frames(1);
  EXPECT_TRUE(Active("thirdPersonData2"));
  EXPECT_TRUE(Active("Mode1Levels/Level_2"));
  EXPECT_EQ(ActiveLevels("Mode1Levels"), 1);
  EXPECT_TRUE(Active("soldiersWalk"));
  EXPECT_FALSE(Active("heliCanvas"));
  EXPECT_FALSE(Active("Mode1Levels/Level_2/heliCamera"));
  // Nothing of mode 0.
  EXPECT_FALSE(Active("thirdPersonData1"));
  EXPECT_EQ(ActiveLevels("Mode0Levels"), 0);
  EXPECT_FALSE(Active("civiliansWalk"));
  // The controller in use must be the one on the selected level's own object, as every level
  // carries its own.
  EXPECT_EQ(&controller(), At("Mode1Levels/Level_2")->GetComponent<GameController_>());

  // The hand-over reverses all three: the player on foot goes, and the helicopter's canvas and
  // camera come.
  levels().Enable_Heli_Mode();
  EXPECT_FALSE(Active("thirdPersonData2"));
  EXPECT_TRUE(Active("heliCanvas"));
  EXPECT_TRUE(Active("Mode1Levels/Level_2/heliCamera"));
}

TEST_F(LevelManagerTest, VehicleLevelStartsOnFootAndHandsOverControlAtTheVehicle) {
  LoadMission(0, 3);
  // The set-up faces the crowd north; from the next frame on its walkers turn as they walk.
  ASSERT_FALSE(WalkersFaceNorth("civiliansWalk"));
  Press("objectiveWait/ObjectiveWait_Off");
  EXPECT_TRUE(WalkersFaceNorth("civiliansWalk"));
  Frames(1);
  EXPECT_TRUE(Active("thirdPersonData1"));
  EXPECT_TRUE(Active("Mode0Levels/Level_3"));
  EXPECT_EQ(ActiveLevels("Mode0Levels"), 1);
  EXPECT_TRUE(Active("civiliansWalk"));
  EXPECT_FALSE(Active("soldiersWalk"));
  auto* car = At("Mode0Levels/Level_3/player")->GetComponent<kits::CarController>();
  // The car is already in the scene while the player walks, so it must not take input until the
  // hand-over.
  EXPECT_FALSE(car->canControl);
  EXPECT_FALSE(Active("Mode0Levels/Level_3/rcCamera"));
  EXPECT_FALSE(Active("rccCanvas"));

  LevelManager::instance->Enable_Vehicle_Mode();
  EXPECT_TRUE(car->canControl);
  EXPECT_TRUE(Active("Mode0Levels/Level_3/rcCamera"));
  EXPECT_TRUE(Active("rccCanvas"));
  EXPECT_FALSE(Active("thirdPersonData1"));
}

// The manager's cameras: the overview (shown at the start), the players on foot, then the levels'
// vehicle cameras.
TEST_F(LevelManagerTest, TrafficSpawnerEndsAtTheLastActiveCameraAndStopsLooking) {
  MissionSetup s;
  // Done before the first frame so that two cameras, the overview and the one on foot, are active
  // at the spawner's first look. With one alone, the choice of the last could not be seen.
  s.beforeFirstFrame = [this] { At("thirdPersonData1")->SetActive(true); };
  LoadMission(0, 1, s);
  auto* spawner = At("trafficSpawner");
  ASSERT_TRUE(Active("isCamEnable"));
  ASSERT_TRUE(Active("thirdPersonData1/thirdPersonCamera"));
  const engine::Vec3 second = At("thirdPersonData1/thirdPersonCamera")->transform.position();
  // If both cameras stood at the same place, the next check would pass whichever was chosen.
  EXPECT_NE(second, At("isCamEnable")->transform.position());
  EXPECT_EQ(spawner->transform.position(), second);
  EXPECT_FALSE(levels().IsInvoking(LevelManager::kSpawnerCall));

  // Moves the chosen camera away. A search still repeating every half second would carry the
  // spawner along within the two seconds.
  At("thirdPersonData1/thirdPersonCamera")->transform.SetPosition({99, 0, 99});
  RunSeconds(2);
  EXPECT_EQ(spawner->transform.position(), second);
}

// Without the overview, which the objective shows from the start, no camera of the list is shown
// until the player is put on foot.
TEST_F(LevelManagerTest, TrafficSpawnerKeepsLookingEveryHalfSecondUntilACameraIsActive) {
  MissionSetup s;
  s.beforeFirstFrame = [this] {
    ASSERT_EQ(levels().cameras.front(), At("isCamEnable"));
    // Has to happen before the first frame; the first look would otherwise find the overview and
    // end the search.
    levels().cameras.erase(levels().cameras.begin());
  };
  LoadMission(0, 1, s);
  auto* spawner = At("trafficSpawner");
  // Covers two repeats of the half-second search, both without an active camera, so the spawner
  // stays at the origin and the call stays scheduled.
  RunSeconds(1.2);
  EXPECT_EQ(spawner->transform.position(), (engine::Vec3{0, 0, 0}));
  EXPECT_TRUE(levels().IsInvoking(LevelManager::kSpawnerCall));

  At("thirdPersonData1")->SetActive(true);
  // One full period, so the next look is sure to fall inside it.
  RunSeconds(0.5);
  EXPECT_EQ(spawner->transform.position(), At("thirdPersonData1/thirdPersonCamera")->transform.position());
  EXPECT_FALSE(levels().IsInvoking(LevelManager::kSpawnerCall));
}

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

struct ClampCase {
  int mode, selected;
  // Level number counted from 1; the manager's curLevel is the index counted from 0, so level 15
  // is index 14.
  int played;
  const char* line;
};

class LevelClampTest : public LevelManagerTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(LevelClampTest, SelectionOutsideTheModesLevelsPlaysTheNearestLevel) {
  const ClampCase c = GetParam();
  StartMission(c.mode, c.selected);
  const std::string list = c.mode == 0 ? "Mode0Levels" : "Mode1Levels";
  EXPECT_TRUE(Active(list + "/Level_" + std::to_string(c.played)));
  EXPECT_EQ(ActiveLevels(list), 1);
  EXPECT_EQ(levels().curLevel, c.played - 1);
  // The corrected number is written back to the shared selection, so code that reads it later
  // agrees with the level on screen.
  EXPECT_EQ(LevelController::SelectedLevel, c.played);
  EXPECT_TRUE(LogHas(c.line));
}

// The limits are 15 levels in mode 0 and 5 in mode 1. Anything below 1 plays level 1 and anything
// above plays the last. The smallest int is included because taking one from it to get an index
// would overflow.
INSTANTIATE_TEST_SUITE_P(Selections, LevelClampTest,
                         ::testing::Values(ClampCase{1, 0, 1, "no level selected (0); playing level 1"},
                                           ClampCase{0, 0, 1, "no level selected (0); playing level 1"},
                                           ClampCase{0, 16, 15, "level 16 is past the 15 levels of mode 0"},
                                           ClampCase{1, 9, 5, "level 9 is past the 5 levels of mode 1"},
                                           // Stored or given selections at the ends of the range.
                                           ClampCase{0, kMin, 1, "no level selected (-2147483648); playing level 1"},
                                           ClampCase{1, kMin, 1, "no level selected (-2147483648); playing level 1"},
                                           ClampCase{0, kMin + 1, 1, "no level selected (-2147483647); playing level 1"},
                                           ClampCase{1, -1, 1, "no level selected (-1); playing level 1"},
                                           ClampCase{0, kMax, 15, "level 2147483647 is past the 15 levels of mode 0"},
                                           ClampCase{1, kMax, 5, "level 2147483647 is past the 5 levels of mode 1"}));

TEST_P(LevelClampTest, TheMiniMapKeyFollowsTheLevelPlayed) {
  const ClampCase c = GetParam();
  // Seeded with the uncorrected selection, so the check passes only if the set-up overwrites it
  // with the level played.
  engine::Prefs::SetInt(keys::kLevelNo, c.selected);
  StartMission(c.mode, c.selected);
  EXPECT_EQ(engine::Prefs::GetInt(keys::kLevelNo), c.played);
}

struct ModeCase {
  int mode, level;
};

class OtherModeTest : public LevelManagerTest, public ::testing::WithParamInterface<ModeCase> {};

// The mode is decided before the level: with no levels to choose from there is no nearest one, so
// even the extreme level numbers must give the same message and leave both lists hidden.
TEST_P(OtherModeTest, AModeWithoutLevelsSetsUpNothingWhateverTheLevel) {
  const ModeCase c = GetParam();
  StartMission(c.mode, c.level);
  EXPECT_TRUE(LogHas("mode " + std::to_string(c.mode) + " has no levels; nothing is set up"));
  EXPECT_EQ(ActiveLevels("Mode0Levels"), 0);
  EXPECT_EQ(ActiveLevels("Mode1Levels"), 0);
  EXPECT_FALSE(Active("thirdPersonData1"));
  EXPECT_FALSE(Active("thirdPersonData2"));
  // The mission has no controller here, and later frames must still run.
  Frames(3);
}

// -1 and 2 are the direct neighbours of the valid modes 0 and 1; the other cases use the ends of
// the int range.
INSTANTIATE_TEST_SUITE_P(Modes, OtherModeTest,
                         ::testing::Values(ModeCase{kMin, kMin}, ModeCase{kMin, kMax}, ModeCase{-1, 1},
                                           ModeCase{2, kMin}, ModeCase{kMax, kMax}));

TEST_F(LevelManagerTest, SceneWithoutLevelsOrControllersLogsAnErrorAndKeepsRunning) {
  MissionSetup s;
  s.mode1Levels = false;
  StartMission(1, 1, s);
  EXPECT_TRUE(LogHas("mode 1 has no level objects"));
  // No level was set up, so there is no helicopter to hand over to, and the call has to return
  // without using one.
  levels().Enable_Heli_Mode();
  Frames(2);

  // A level object that carries no controller.
  Constant::SelectedMode = 0;
  LevelManager& manager = levels();
  // Replaces the list with a single object that has no controller, so the set-up gets past the
  // empty-list check and fails one step later.
  manager.LevelList = {&engine.activeScene()->CreateObject("bareLevel")};
  manager.curLevel = 0;
  // Called directly because the set-up at scene start has already run with mode 1.
  manager.InitLevel();
  EXPECT_TRUE(LogHas("has no GameController_"));
  manager.Enable_Vehicle_Mode();
  EXPECT_TRUE(LogHas("Enable_Vehicle_Mode before a level was set up"));
  Frames(2);
}

TEST_F(LevelManagerTest, SecondLevelManagerRemovesItsOwnObject) {
  LoadMission(0, 1);
  // Taken before the second manager exists, so the final comparison shows that the shared instance
  // still points to the first.
  LevelManager* first = &levels();
  // The duplicate must remove its whole object, not just its component, and must not take over or
  // clear the shared instance while doing so.
  engine.Instantiate("extraLevelManager", [](engine::GameObject& o) { o.AddComponent<LevelManager>(); });
  Frames(2);
  EXPECT_EQ(At("extraLevelManager"), nullptr);
  EXPECT_EQ(LevelManager::instance.Get(), first);
}

}  // namespace
}  // namespace rescue::testing
