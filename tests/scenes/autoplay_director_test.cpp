/*
 * Runs a gameplay scene with the autopilot off and on and reads which panels are still active
 * after a stretch of time. With it on, the director in the scene closes the objective and
 * notification panels after its reactionSeconds, while the pause and rate-us panels stay open.
 * With it off, the objective and notification panels stay open too.
 */
#include "scenes/autoplay_director.h"

#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "game/game_controller.h"
#include "game/pause.h"
#include "kits/autopilot/autopilot.h"
#include "tests/scenes/env_fixture.h"

namespace rescue::testing {
namespace {

class AutoplayDirectorTest : public SceneTest {};

TEST_F(AutoplayDirectorTest, WithTheAutopilotOffThePanelsWaitForAPerson) {
  OpenEnv(0, 1);
  RunSeconds(3);
  EXPECT_TRUE(Active("objectiveWait"));
  pause().EnableNotificationPanel();
  RunSeconds(3);
  EXPECT_TRUE(Active("notificationPanel"));
}

TEST_F(AutoplayDirectorTest, WithTheAutopilotOnTheObjectiveAndNotificationsCloseAMomentAfterTheyOpen) {
  OpenEnv(0, 1);
  kits::Autopilot::SetEnabled(true);
  auto* director = engine.FindObjectOfType<scenes::AutoplayDirector>();
  ASSERT_NE(director, nullptr);
  // The two runs bracket the delay: still open 0.1 s before reactionSeconds, closed 0.1 s after
  // it.
  RunSeconds(director->reactionSeconds - 0.1);
  EXPECT_TRUE(Active("objectiveWait"));
  RunSeconds(0.2);
  EXPECT_FALSE(Active("objectiveWait"));
  EXPECT_TRUE(Active("Mode0Levels/Level_1"));  // closed through its button: the level started

  pause().EnableNotificationPanel1();
  RunSeconds(director->reactionSeconds + 0.1);
  EXPECT_FALSE(Active("notificationPanel1"));
  EXPECT_TRUE(Active("controllerDisable"));
}

TEST_F(AutoplayDirectorTest, ItLeavesEveryOtherPanelAlone) {
  OpenEnv(0, 1);
  kits::Autopilot::SetEnabled(true);
  RunSeconds(1);
  ASSERT_TRUE(Press("PausePanel"));
  RunSeconds(3);
  EXPECT_TRUE(Active("pausePanel"));
  // A time scale still at its paused value shows that nothing resumed the game meanwhile.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), Pause::kPausedTimeScale);
  ASSERT_TRUE(Press("pausePanel/Resume"));
  pause().RateUsPanel();
  RunSeconds(2);
  EXPECT_TRUE(Active("rateUsPanel"));
}

}  // namespace
}  // namespace rescue::testing
