/*
 * Checks the in-mission panels by pressing their real buttons: objective, pause and resume, retry,
 * next level, home and rating. Each case starts a mission through MissionTest, brings it to a win,
 * a loss or a pause, then looks at panels, log lines, analytics events, stored settings and the
 * active scene. The selected level and the time scale are shared state that outlives a scene load,
 * so several cases check them after leaving a mission. No "MainMenu" scene is registered, so ways
 * out to the menus are seen through the log and the unchanged scene.
 */
#include "game/pause.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/kavo_analytics_event.h"
#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "menus/level_controller.h"
#include "tests/game/mission_fixture.h"

namespace rescue::testing {
namespace {

using engine::AudioEvent;
using engine::Prefs;

class PauseTest : public MissionTest {
 protected:
  // Wins level `level` of `mode` as the newest one and waits for the complete panel.
  void WinNewest(int mode, int level) {
    // The stored unlock value equals the level being played, which makes the win a new one and not
    // a replay. For level 3 the win then moves the selection on to 4.
    Prefs::SetInt(keys::UnlockKey(mode), level);
    StartMission(mode, level);
    ReachAllCheckpoints();
    // Completion comes about 1.5 s of game time after the last checkpoint, so 1.6 s is just enough
    // for the panel to appear.
    RunSeconds(1.6);
    ASSERT_TRUE(Active("UI/gameComplete"));
  }
  // Runs the frames a background load needs, plus the new scene's first frame.
  void FinishLoad() { Frames(engine.asyncLoadFrames + 2); }
  // curLevel counts from 0 while LevelController::SelectedLevel counts from 1; index 2 is level 3.
  int PlayedLevelNumber() { return levels().curLevel + 1; }
};

TEST_F(PauseTest, OpeningShowsTheObjectiveAndClosingItStartsTheLevel) {
  // Stops short of StartLevel, so the objective is still open and the level object still inactive.
  LoadMission(0, 1);
  EXPECT_EQ(TextAt("objectiveWait/storyText"), "There is an accident in the city. Go and Save the people.");
  EXPECT_TRUE(Active("UI/objectiveWait"));
  EXPECT_TRUE(Active("isCamEnable"));
  EXPECT_FALSE(Active("UI/controlsEnable"));
  EXPECT_FALSE(Active("Mode0Levels/Level_1"));
  EXPECT_EQ(Played(AudioEvent::Kind::Play, "ingameMusic"), 1);

  StartLevel();
  EXPECT_FALSE(Active("UI/objectiveWait"));
  EXPECT_FALSE(Active("isCamEnable"));
  EXPECT_TRUE(Active("UI/controlsEnable"));
  EXPECT_FALSE(Active("UI/helicopterCanvas"));
  EXPECT_TRUE(Active("Mode0Levels/Level_1"));
  // The one click comes from the objective's own button, pressed by StartLevel.
  EXPECT_EQ(Played(AudioEvent::Kind::OneShot, "btnClickSound"), 1);
}

TEST_F(PauseTest, PauseInHelicopterModeHidesItsControlsAndResumeRestoresOnlyThose) {
  StartMission(1, 1);
  ASSERT_TRUE(Active("UI/helicopterCanvas"));
  // The car controls sit under controlsEnable, hidden in a helicopter mission: their own flag.
  ASSERT_TRUE(OwnFlag("UI/controllerDisable"));

  Press("UI/PausePanel");
  EXPECT_TRUE(Active("UI/pausePanel"));
  EXPECT_FALSE(Active("UI/helicopterCanvas"));
  // Active() would be false here even without the pause, because the parent is hidden; the
  // object's own flag shows that pausing switched it off.
  EXPECT_FALSE(OwnFlag("UI/controllerDisable"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), Pause::kPausedTimeScale);
  EXPECT_EQ(LogCount("ShowInterstitial(): PlaceholderName PauseBtn"), 1);

  Press("pausePanel/Resume");
  EXPECT_FALSE(Active("UI/pausePanel"));
  EXPECT_TRUE(Active("UI/helicopterCanvas"));
  // Resume brings back the helicopter canvas but leaves the car controls' own flag off, so they
  // cannot show up in a helicopter mission.
  EXPECT_FALSE(OwnFlag("UI/controllerDisable"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PauseTest, WhilePausedTheCompletionWaitTakesAHundredTimesLonger) {
  StartMission(1, 1);
  ReachAllCheckpoints();
  // The pause comes after the last checkpoint, so the completion wait is already running when the
  // clock slows down.
  Press("UI/PausePanel");
  // The wait is about 1.5 s of game time, which at a hundredth of the speed lasts about 150 s.
  // After 149 s some 1.49 s have passed and nothing is complete; two seconds later it is.
  RunSeconds(149);
  EXPECT_EQ(Events("mode_1_level_1_complete"), 0);
  EXPECT_FALSE(Active("UI/gameComplete"));
  RunSeconds(2);
  EXPECT_EQ(Events("mode_1_level_1_complete"), 1);
  EXPECT_TRUE(Active("UI/gameComplete"));
}

TEST_F(PauseTest, PatientsCounterReadsDeliveredOverTarget) {
  StartMission(0, 1);
  // The counter's values are static, so they are set by hand here, and the text is refreshed by an
  // explicit call.
  GameController_::patientCounter = 2;
  GameController_::targetValue = 3;
  pause().SetPatientsCounterValue();
  EXPECT_EQ(TextAt("UI/patientsCounterText"), "2/3");
}

// ---------------------------------------------------------------- leaving the mission

TEST_F(PauseTest, RetryOnCompletePlaysTheLevelJustWonAgain) {
  WinNewest(0, 3);
  // The win has already moved the selection to 4, so Retry has to step it back to replay level 3.
  ASSERT_EQ(LevelController::SelectedLevel, 4);
  Press("gameComplete/Retry_OnComplet");
  EXPECT_EQ(LevelController::SelectedLevel, 3);
  // The play event is sent on the press, before the new scene has loaded.
  EXPECT_EQ(Events(kavo::getStringFromEventType(kavo::KavoAnalyticsEvent::LevelPlay, 3)), 1);
  Frames(1);
  EXPECT_TRUE(Active("UI/gameComplete"));  // a background load: the old scene still runs
  FinishLoad();
  EXPECT_EQ(engine.activeSceneName(), "Env");
  // The reloaded scene picks its level from the selection, so this shows that the corrected number
  // reached the new LevelManager.
  EXPECT_EQ(PlayedLevelNumber(), 3);
  StartLevel();
  EXPECT_TRUE(Active("Mode0Levels/Level_3"));
  EXPECT_FALSE(Active("Mode0Levels/Level_4"));
}

TEST_F(PauseTest, NextLevelPlaysTheLevelAfterTheOneJustWon) {
  WinNewest(0, 3);
  Press("gameComplete/NextLevel");
  // Two frames are enough here, whereas the retry cases wait for a background load with
  // FinishLoad.
  Frames(2);
  EXPECT_EQ(engine.activeSceneName(), "Env");
  EXPECT_EQ(LevelController::SelectedLevel, 4);
  EXPECT_EQ(PlayedLevelNumber(), 4);
  EXPECT_TRUE(Active("UI/objectiveWait"));  // a fresh scene
}

TEST_F(PauseTest, RetryAfterGameOverReloadsTheSameLevelAtFullSpeed) {
  MissionSetup s;
  // A countdown of one second runs out within the 1.2 s below, which ends the mission without
  // touching a hazard.
  s.countdown = 1;
  StartMission(1, 2, s);
  RunSeconds(1.2);
  ASSERT_TRUE(Active("UI/gameOver"));
  Press("gameOver/Retry");
  EXPECT_EQ(Events(kavo::getStringFromEventType(kavo::KavoAnalyticsEvent::LevelPlay, 2)), 1);
  FinishLoad();
  EXPECT_EQ(PlayedLevelNumber(), 2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// The loading picture covers the screen and catches every press; without a menu to go to it must
// not stay up.
TEST_F(PauseTest, HomeWithoutAMenuSceneTakesTheLoadingPictureDownAgain) {
  StartMission(0, 2);
  Press("UI/PausePanel");
  Press("pausePanel/Home");
  EXPECT_FALSE(Active("UI/Loading_img"));
  // The press came from a paused game, so the clock must be back at full speed even though the
  // scene could not be left.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(LogHas("Pause: there is no scene \"MainMenu\" to go to; staying in Env"));
  Frames(1);
  EXPECT_EQ(engine.activeSceneName(), "Env");
  EXPECT_TRUE(Active("UI/pausePanel"));  // still usable: Resume and Retry are there
}

// The parameter is the mode, so the end of both level lists is covered.
class LastLevelTest : public PauseTest, public ::testing::WithParamInterface<int> {};

TEST_P(LastLevelTest, NextLevelAfterTheLastLevelOfTheModeAsksForTheMenus) {
  const int mode = GetParam();
  const int last = Constant::LevelCount(mode);
  WinNewest(mode, last);
  // Winning the last level still moves the selection one past the end, to a level the mode does
  // not have.
  ASSERT_EQ(LevelController::SelectedLevel, last + 1);
  Press("gameComplete/NextLevel");
  // NextLevel puts the selection back on the last level, so a later load does not start from a
  // number out of range.
  EXPECT_EQ(LevelController::SelectedLevel, last);
  EXPECT_TRUE(LogHas("Last level of mode " + std::to_string(mode) + " completed"));
  // Only the game's real menu scene can take the player on (tests/scenes); here there is none.
  EXPECT_TRUE(LogHas("Pause: there is no scene \"MainMenu\" to go to"));
  Frames(2);
  EXPECT_EQ(engine.activeSceneName(), "Env");
}

INSTANTIATE_TEST_SUITE_P(Modes, LastLevelTest, ::testing::Values(0, 1));

// ---------------------------------------------------------------- rating

struct RateLinkCase {
  engine::Platform platform;
  std::vector<std::string> links;
};

class RateAcceptTest : public PauseTest, public ::testing::WithParamInterface<RateLinkCase> {};

TEST_P(RateAcceptTest, AcceptingStoresTheAnswerAndOpensTheStorePageOfThePlatform) {
  // Platform and identifier are set before the mission starts, since the link opened on accepting
  // is built from them.
  engine::Application::SetPlatform(GetParam().platform);
  engine::Application::SetIdentifier("com.example.rescue");
  WinNewest(0, 1);
  ASSERT_TRUE(Active("UI/rateUsPanel"));
  Press("rateUsPanel/GoTorateUS_OnComplete");
  EXPECT_EQ(Prefs::GetInt(keys::kRateUs), 1);
  EXPECT_FALSE(Active("UI/rateUsPanel"));
  // The whole list is compared, so a second link opened by the same press would fail as well.
  EXPECT_EQ(engine::Application::openedLinks(), GetParam().links);
  EXPECT_EQ(Events(kavo::getStringFromEventType(kavo::KavoAnalyticsEvent::RateUsYes, 0)), 1);
  EXPECT_EQ(Played(AudioEvent::Kind::OneShot, "btnClickSound"), 1);  // only the objective's button

  // Not offered in the next mission either, though it ends on an even level (a replay of 2).
  Press("gameComplete/NextLevel");
  Frames(2);
  // Level 2 is selected after the win of level 1. With 5 stored as unlocked, winning it is a
  // replay, so the selection stays at 2 instead of moving to 3.
  Prefs::SetInt(keys::kTotalLevelsUnlock, 5);
  StartLevel();
  ReachAllCheckpoints();
  RunSeconds(1.6);
  // Confirms that the second mission really was the replay; otherwise the missing panel below
  // would prove little.
  EXPECT_EQ(LevelController::SelectedLevel, 2);
  EXPECT_FALSE(Active("UI/rateUsPanel"));
}

// Android gets the market scheme, which opens the store app; Linux and the web player get the
// store's web page. The id in each link is the identifier set in the test.
INSTANTIATE_TEST_SUITE_P(
    Platforms, RateAcceptTest,
    ::testing::Values(RateLinkCase{engine::Platform::Linux,
                                   {"https://play.google.com/store/apps/details?id=com.example.rescue"}},
                      RateLinkCase{engine::Platform::Android, {"market://details?id=com.example.rescue"}},
                      RateLinkCase{engine::Platform::WebPlayer,
                                   {"https://play.google.com/store/apps/details?id=com.example.rescue"}}));

TEST_F(PauseTest, DecliningRatingShowsTheCompletePanel) {
  WinNewest(0, 1);
  Press("rateUsPanel/RateUsPanel_Off");
  EXPECT_FALSE(Active("UI/rateUsPanel"));
  EXPECT_TRUE(Active("UI/gameComplete"));
  // Declining leaves the stored answer at 0, unlike accepting, which writes 1.
  EXPECT_EQ(Prefs::GetInt(keys::kRateUs), 0);
  EXPECT_EQ(Events(kavo::getStringFromEventType(kavo::KavoAnalyticsEvent::RateUsNo, 0)), 1);
}

}  // namespace
}  // namespace rescue::testing
