#include "game/counter_check_point.h"

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/time/time.h"
#include "game/followarrow.h"
#include "game/game_controller.h"
#include "game/state/shared_names.h"
#include "tests/game/trigger_fixture.h"

namespace rescue::testing {
namespace {

using engine::Color;

class ParkingTest : public TriggerTest {
 protected:
  bool ArrowOn(int number) { return arrow().target_Level_1.Get() == &marker(number); }
};

TEST_F(ParkingTest, StayingThreeSecondsReachesTheCheckpointAndShowsTheNextOneWithTheArrowOnIt) {
  StartWithTriggers(0, 1);
  const double entered = ParkIn(1);
  EXPECT_TRUE(parking().parkingFlag);
  EXPECT_EQ(markerColor(1), Color::Red());

  // Until the third tick the marker stays red and nothing moves on.
  RunUntil(entered, CounterCheckPoint::kParkingTicks - 0.05);
  EXPECT_EQ(GameController_::totalCheckedPoints, 0);
  EXPECT_EQ(markerColor(1), Color::Red());
  EXPECT_TRUE(checkpoint(1).activeSelf());
  EXPECT_FALSE(checkpoint(2).activeSelf());
  EXPECT_TRUE(ArrowOn(1));

  // Frame by frame across the third tick: the next checkpoint and the arrow's new target
  // appear in the same frame, never one without the other.
  bool flipped = false;
  while (engine::Time::time() < entered + CounterCheckPoint::kParkingTicks + 0.1) {
    Frames(1);
    EXPECT_EQ(checkpoint(2).activeSelf(), ArrowOn(2)) << "at " << engine::Time::time() - entered << " s";
    flipped = flipped || checkpoint(2).activeSelf();
  }
  EXPECT_TRUE(flipped);
  EXPECT_EQ(GameController_::totalCheckedPoints, 1);
  EXPECT_FALSE(checkpoint(1).activeSelf());
  EXPECT_FALSE(parking().parkingFlag);
  EXPECT_EQ(parking().parkingTimeCounter, CounterCheckPoint::kParkingTicks);
  EXPECT_TRUE(Active("UI/notificationPanel"));  // the controller got the result
  EXPECT_EQ(Played(engine::AudioEvent::Kind::OneShot, "checkPointSound"), 1);

  // The old marker turns white a second later.
  RunSeconds(1.1);
  EXPECT_EQ(markerColor(1), Color::White());
}

TEST_F(ParkingTest, LeavingAfterOneAndAHalfSecondsReachesNothingAndWhitensTheMarker) {
  StartWithTriggers(0, 1);
  const double entered = ParkIn(1);
  RunUntil(entered, 1.5);
  DriveAway();
  EXPECT_FALSE(parking().parkingFlag);
  EXPECT_EQ(markerColor(1), Color::White());

  RunSeconds(4);
  EXPECT_EQ(GameController_::totalCheckedPoints, 0);
  EXPECT_EQ(parking().parkingTimeCounter, 0);
  EXPECT_TRUE(checkpoint(1).activeSelf());
  EXPECT_FALSE(checkpoint(2).activeSelf());
  EXPECT_TRUE(ArrowOn(1));
}

TEST_F(ParkingTest, ComingBackStartsTheCountAgain) {
  StartWithTriggers(0, 1);
  const double first = ParkIn(1);
  RunUntil(first, 2.5);
  DriveAway();
  const double second = ParkIn(1);
  // The first parking's third tick finds the vehicle inside again, but the second entry reset
  // the shared count, so only the second parking decides.
  RunUntil(first, 3.1);
  EXPECT_EQ(GameController_::totalCheckedPoints, 0);
  RunUntil(second, 3.05);
  EXPECT_EQ(GameController_::totalCheckedPoints, 1);
}

TEST_F(ParkingTest, TheLastCheckpointLeavesTheArrowAsItWasAndCompletesTheMission) {
  StartWithTriggers(0, 1);  // two checkpoints
  RunUntil(ParkIn(1), 3.05);
  ASSERT_EQ(GameController_::totalCheckedPoints, 1);
  ASSERT_TRUE(ArrowOn(2));
  Press("notificationPanel/DisableNotificationPanel");

  RunUntil(ParkIn(2), 3.05);
  EXPECT_EQ(GameController_::totalCheckedPoints, 2);
  EXPECT_FALSE(checkpoint(2).activeSelf());
  EXPECT_TRUE(ArrowOn(2));
  EXPECT_FALSE(controller().completeCheck);
  RunSeconds(1.6);
  EXPECT_TRUE(Active("UI/gameComplete"));
}

TEST_F(ParkingTest, OtherZonesAreNotCheckpoints) {
  StartWithTriggers(0, 1);
  AddZone("entry", std::string(names::kTagEnterCar), {0, 0, 30});
  vehicle().transform.SetPosition({0, 0, 30});
  RunSeconds(4);
  EXPECT_FALSE(parking().parkingFlag);
  EXPECT_EQ(GameController_::totalCheckedPoints, 0);
}

// A level that asks for more checkpoints than it has, or a count already past the list: the
// steps that have no checkpoint are skipped with a warning, and the mission runs on.
TEST_F(ParkingTest, CheckpointListShorterThanTheMissionWarnsAndSkipsInsteadOfCrashing) {
  StartWithTriggers(0, 1);  // two checkpoints
  controller().givenCheckPoints = 3;
  RunUntil(ParkIn(1), 3.05);
  Press("notificationPanel/DisableNotificationPanel");
  log->Mark();
  RunUntil(ParkIn(2), 3.05);
  EXPECT_EQ(GameController_::totalCheckedPoints, 2);
  EXPECT_TRUE(LogHas("no checkpoint number 3 to show"));
  EXPECT_TRUE(ArrowOn(2));

  // A stray checkpoint zone entered with the count past the list.
  log->Mark();
  AddZone("stray", std::string(names::kTagCheckPoint), {0, 0, 60});
  vehicle().transform.SetPosition({0, 0, 60});
  Frames(1);
  RunUntil(engine::Time::time(), 3.05);
  EXPECT_TRUE(LogHas("no checkpoint number 3 to mark as occupied"));
  EXPECT_TRUE(LogHas("no checkpoint number 3 to hide"));
  EXPECT_EQ(GameController_::totalCheckedPoints, 3);
  EXPECT_FALSE(controller().completeCheck);  // three of three reached, with time left
}

TEST_F(ParkingTest, WithoutAnArrowTheCheckpointStillMovesOn) {
  StartWithTriggers(1, 1);
  parking().Arrow = nullptr;
  RunUntil(ParkIn(1), 3.05);
  EXPECT_EQ(GameController_::totalCheckedPoints, 1);
  EXPECT_TRUE(checkpoint(2).activeSelf());
  EXPECT_TRUE(LogHas("the arrow keeps its target"));
}

}  // namespace
}  // namespace rescue::testing
