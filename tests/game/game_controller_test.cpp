/*
 * Plays missions in a loaded scene and checks what the level's controller stores, shows, plays and
 * reports. A test seeds the settings, starts a mission by mode and level, reaches checkpoints and
 * then lets time run, because the outcome comes in two parts. Stars, unlock, payout and the new
 * selection are in place as soon as the last checkpoint is reached; the complete panel, its payout
 * count and the rate-us offer follow 1.5 s later. Values that influence the reward must therefore
 * be set before the last checkpoint, and panels checked after the wait.
 */
#include "game/game_controller.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <string>
#include <vector>

#include "analytics/kavo_analytics_event.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/settings/prefs.h"
#include "game/pause.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "menus/level_controller.h"
#include "tests/game/mission_fixture.h"

namespace rescue::testing {
namespace {

using engine::AudioEvent;
using engine::Prefs;

// An ad request is observed through the line it logs, so these texts must match the log exactly
// for the counts to mean anything.
constexpr const char* kFailAd = "ShowInterstitial(): PlaceholderName GamePlayFail";
constexpr const char* kCompleteAd = "ShowInterstitial(): PlaceholderName GamePlayComplete";

class GameControllerTest : public MissionTest {};

TEST_F(GameControllerTest, CountdownAtZeroEndsTheMissionOnceFreezesThePlayerAndReportsTheFailure) {
  MissionSetup s;
  s.countdown = 10;
  StartMission(1, 2, s);
  GameController_& mission = controller();
  ASSERT_EQ(mission.gameObject().name, "Level_2");

  RunSeconds(5);
  EXPECT_EQ(TextAt("UI/timerText"), "5");
  EXPECT_FALSE(Active("UI/gameOver"));
  // The extra 0.1 s carries the run past zero, so the frame that ends the mission has certainly
  // been played.
  RunSeconds(5.1);

  EXPECT_TRUE(Active("UI/gameOver"));
  EXPECT_TRUE(mission.lastOverCheck);
  EXPECT_EQ(mission.player->GetComponent<engine::Rigidbody>()->constraints(), engine::kFreezeAll);
  EXPECT_FALSE(Active("UI/helicopterCanvas"));
  EXPECT_EQ(TextAt("UI/timerText"), "0");

  RunSeconds(3);  // later frames add nothing
  // Exact counts matter here: if the failure ran again on each frame spent at zero, the ad, the
  // event and the sound would all exceed one.
  EXPECT_EQ(LogCount(kFailAd), 1);
  EXPECT_EQ(Events("mode_1_level_2_fail"), 1);
  EXPECT_EQ(Played(AudioEvent::Kind::OneShot, "gameOverMusic"), 1);
  EXPECT_EQ(TextAt("UI/timerText"), "0");
}

TEST_F(GameControllerTest, AHazardAfterTheCompletionSequenceBeganChangesNothing) {
  StartMission(0, 1);
  ReachAllCheckpoints();
  // Called while the complete panel is still pending. The failure has to be dropped, leaving one
  // completion event and no failure panel or ad.
  controller().GameOverFunc();
  RunSeconds(3);
  EXPECT_FALSE(Active("UI/gameOver"));
  EXPECT_EQ(LogCount(kFailAd), 0);
  EXPECT_EQ(Events("mode_0_level_1_complete"), 1);
}

TEST(GameControllerTimer, ShowsWholeSecondsWithHalvesAwayFromZero) {
  struct Case {
    float left;
    const char* shown;
  };
  // 2.5 tells the rounding apart from half-to-even, which would give 2. -0.4 must show "0" without
  // a minus sign, while -0.5 goes away from zero to "-1".
  for (const Case& c : std::vector<Case>{{99.6f, "100"}, {2.5f, "3"}, {2.49f, "2"}, {0.5f, "1"}, {0.4f, "0"},
                                         {-0.4f, "0"}, {-0.5f, "-1"}})
    EXPECT_EQ(GameController_::FormatTimer(c.left), c.shown) << c.left;
}

// ---------------------------------------------------------------- stars and progress

struct StarCase {
  // Seconds left on the countdown when the last checkpoint is reached.
  float left;
  int stored;  // -1: absent
  // The rating of this run, which can be lower than the best one kept in the settings.
  int expectedRun;
  int expectedStored;
};

class StarRatingTest : public MissionTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarRatingTest, RatesByTimeLeftAndKeepsTheBest) {
  const StarCase c = GetParam();
  // With -1 the key is not written at all, so the case runs as a first win without an earlier
  // rating.
  if (c.stored >= 0) Prefs::SetInt("3_Star_", c.stored);
  // Level 3 is below the unlocked 5, so it counts as an older level and the win leaves the unlock
  // alone.
  Prefs::SetInt(keys::kTotalLevelsUnlock, 5);
  StartMission(0, 3);
  controller().gameTimer = c.left;
  ReachAllCheckpoints();
  EXPECT_EQ(controller().starCount, c.expectedRun);
  EXPECT_EQ(Prefs::GetInt("3_Star_"), c.expectedStored);
  controller().Given_Stars();  // the complete panel's star images, while it is still hidden
  EXPECT_TRUE(At("gameComplete/img1")->activeSelf());
  EXPECT_EQ(At("gameComplete/img2")->activeSelf(), c.expectedRun >= 2);
  EXPECT_EQ(At("gameComplete/img3")->activeSelf(), c.expectedRun >= 3);
}

// 20 seconds still earn two stars and 19.9 only one, so that limit is inclusive. The last two
// cases start from a stored rating: a run worth 1 leaves the stored 3, and a run worth 3 replaces
// the stored 2.
INSTANTIATE_TEST_SUITE_P(TimeLeft, StarRatingTest,
                         ::testing::Values(StarCase{55, -1, 3, 3}, StarCase{50, -1, 3, 3}, StarCase{20, -1, 2, 2},
                                           StarCase{19.9f, -1, 1, 1}, StarCase{19.9f, 3, 1, 3},
                                           StarCase{55, 2, 3, 3}));

struct UnlockCase {
  int mode, level, unlocked;
  // The unlock count and the selection are listed apart because they can differ after a win, as
  // they do on a mode's last level.
  int expectedUnlock, expectedSelected;
};

class UnlockTest : public MissionTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, WinningTheNewestLevelUnlocksTheNextUpToTheModesLastLevel) {
  const UnlockCase c = GetParam();
  const std::string_view key = keys::UnlockKey(c.mode);
  // 1 - mode swaps 0 and 1. The other mode's count is seeded so that a write under the wrong key
  // would show.
  const std::string_view otherKey = keys::UnlockKey(1 - c.mode);
  Prefs::SetInt(key, c.unlocked);
  Prefs::SetInt(otherKey, 1);
  StartMission(c.mode, c.level);
  ReachAllCheckpoints();
  EXPECT_EQ(Prefs::GetInt(key), c.expectedUnlock);
  EXPECT_EQ(Prefs::GetInt(otherKey), 1);
  EXPECT_EQ(LevelController::SelectedLevel, c.expectedSelected);
  EXPECT_EQ(Prefs::GetInt(keys::kPrevLevel), c.level);

  RunSeconds(1.6);  // the event names the level played, not the one selected now
  EXPECT_EQ(Events("mode_" + std::to_string(c.mode) + "_level_" + std::to_string(c.level) + "_complete"), 1);
  EXPECT_EQ(LogCount(kCompleteAd), 1);
}

// A win counts as the newest when the level equals the unlocked count: 4 of 4 unlocks and selects
// 5, while 4 of 7 changes neither. At the last level, 15 in mode 0 and 5 in mode 1, the count
// stays but the selection moves one past the end; the level manager brings it back into range at
// the next load.
INSTANTIATE_TEST_SUITE_P(Levels, UnlockTest,
                         ::testing::Values(UnlockCase{0, 4, 4, 5, 5},     // the newest: next one unlocked
                                           UnlockCase{0, 4, 7, 7, 4},     // an older one: nothing moves
                                           UnlockCase{0, 15, 15, 15, 16}, // the last: selection still moves on
                                           UnlockCase{1, 2, 2, 3, 3},
                                           UnlockCase{1, 5, 5, 5, 6}));

TEST_F(GameControllerTest, ASelectionMovedToTheTopOfTheRangeMidMissionCompletesWithoutWrapping) {
  constexpr int kTop = std::numeric_limits<int>::max();
  StartMission(0, 15);
  // A scenario or a stored value may move the selection anywhere while the mission runs.
  LevelController::SelectedLevel = kTop;
  // With count and selection equal, the win is treated as the newest level, so both steps forward
  // are attempted at the largest int and both must stay put.
  Prefs::SetInt(keys::kTotalLevelsUnlock, kTop);
  ReachAllCheckpoints();
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlock), kTop);
  EXPECT_EQ(LevelController::SelectedLevel, kTop);
  EXPECT_EQ(Prefs::GetInt(keys::kPrevLevel), kTop);
  RunSeconds(1.6);
  // The number in the event comes from the selection at completion, not from the scene object,
  // which is Level_15.
  EXPECT_EQ(Events("mode_0_level_2147483647_complete"), 1);
}

TEST_F(GameControllerTest, PayoutIsCreditedAtOnceAndCountedUpOnTheCompletePanel) {
  Prefs::SetInt(keys::kTotalStars, 1000);
  StartMission(0, 1);
  ReachAllCheckpoints();
  // The payout is 200, added before any panel opens, so it does not depend on the count being
  // watched to its end.
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 1200);
  EXPECT_EQ(Played(AudioEvent::Kind::OneShot, "gameComplete"), 1);

  // The count starts with the complete panel, 1.5 s later; until then the text is what the scene
  // put there.
  const std::string placeholder = TextAt("UI/gameComplete/rewardTxt");
  std::vector<std::string> shown;
  double startedAt = -1, doneAt = -1;
  // The limit is absolute time, not time since the last checkpoint. The 1.5 s wait and the 0.9 s
  // count both have to fit below it.
  while (engine::Time::unscaledTime() < 4.0) {
    Frames(1);
    const std::string now = TextAt("UI/gameComplete/rewardTxt");
    // Skips the scene's own text and repeats of the last one, so the list holds each change once,
    // in the order shown.
    if (now == placeholder || (!shown.empty() && shown.back() == now)) continue;
    shown.push_back(now);
    if (now == "170") startedAt = engine::Time::unscaledTime();
    if (now == "200") doneAt = engine::Time::unscaledTime();
  }
  // 170 to 200 with both ends included makes 31 texts.
  ASSERT_EQ(shown.size(), 31u);
  for (int i = 0; i <= 30; ++i) EXPECT_EQ(shown[i], std::to_string(170 + i));
  EXPECT_TRUE(Active("UI/gameComplete"));
  // 30 steps of 0.03 s take 0.9 s. The text is sampled once a frame, so the measured time may be
  // off by one frame.
  EXPECT_NEAR(doneAt - startedAt, 0.9, kFrame + 1e-6);
  // One sound for each step up; the first text, 170, has none.
  EXPECT_EQ(Played(AudioEvent::Kind::OneShot, "cashCountSound"), 30);
  // Still 1200: the count is display only and must not add the payout a second time.
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 1200);
}

// Another program holds the settings' write lock when the last checkpoint is reached: the stars,
// the unlock and the payout are refused together, the complete panel says NOT SAVED instead of
// counting a payout that was not made, and the selection stays on the level that was not stored
// as won.
TEST_F(GameControllerTest, AMissionRewardThatCannotBeStoredIsRefusedWholeAndSaysSo) {
  Prefs::SetInt(keys::kTotalStars, 1000);
  StartMission(0, 1);
  // Stops one short, so whatever the earlier checkpoints store is already in the snapshot and the
  // lock meets the reward alone.
  ReachCheckpoints(controller().givenCheckPoints - 1);
  const auto before = store->All();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dataFolder / "settings.sqlite3").c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes SQLite's write lock at once. A plain BEGIN would wait for its first write, and
  // the reward could still be stored.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ReachCheckpoint();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Comparing every setting, not just the total, also catches a star rating or an unlock that got
  // in without the payout.
  EXPECT_EQ(store->All(), before);
  EXPECT_TRUE(LogHas("Not stored mission reward of mode 0 level 1: "));
  // A stored win of level 1 would have moved the selection to 2.
  EXPECT_EQ(LevelController::SelectedLevel, 1);
  RunSeconds(3);
  EXPECT_TRUE(Active("UI/gameComplete"));
  EXPECT_EQ(TextAt("UI/gameComplete/rewardTxt"), GameController_::kNotStoredText);
  EXPECT_EQ(Played(AudioEvent::Kind::OneShot, "cashCountSound"), 0);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 1000);
}

// ---------------------------------------------------------------- checkpoints

TEST_F(GameControllerTest, CheckpointsAlternateTheNotificationsAndTheFourthCompletes) {
  struct Step {
    bool firstPanel, secondPanel;
    const char* counter;
    bool controlsHidden, complete;
  };
  // Odd checkpoints open the first panel and leave the counter alone. The second opens the other
  // panel and raises the counter to 1/2; the fourth raises it to 2/2 and opens neither, since the
  // mission completes instead.
  const Step steps[] = {{true, false, "0/2", true, false},
                        {false, true, "1/2", true, false},
                        {true, false, "1/2", true, false},
                        {false, false, "2/2", true, true}};
  StartMission(0, 5);  // a level of four checkpoints
  EXPECT_EQ(TextAt("UI/GivenCheckPointTxt"), "4");
  EXPECT_EQ(TextAt("UI/patientsCounterText"), "0/2");
  for (int n = 1; n <= 4; ++n) {
    const Step& step = steps[n - 1];
    SCOPED_TRACE("checkpoint " + std::to_string(n));
    ReachCheckpoint();
    EXPECT_EQ(TextAt("UI/CompletedCheckPointTxt"), std::to_string(n));
    EXPECT_EQ(Active("UI/notificationPanel"), step.firstPanel);
    EXPECT_EQ(Active("UI/notificationPanel1"), step.secondPanel);
    EXPECT_EQ(TextAt("UI/patientsCounterText"), step.counter);
    EXPECT_EQ(!Active("UI/controllerDisable"), step.controlsHidden);
    // completeCheck is true while the mission can still be completed and turns false on
    // completion, hence the negation.
    EXPECT_EQ(!controller().completeCheck, step.complete);
    EXPECT_EQ(controller().timerStart, !step.complete);
    // Each panel is closed before the next checkpoint, so the flags seen in the next step come
    // from that checkpoint alone.
    if (step.firstPanel) Press("notificationPanel/DisableNotificationPanel");
    if (step.secondPanel) Press("notificationPanel1/DisableNotificationPanel1");
    Frames(1);
  }
  EXPECT_TRUE(Active("UI/controlsEnable"));
  EXPECT_FALSE(Active("UI/animationbtn"));
}

TEST_F(GameControllerTest, ReachedMarkerTurnsWhiteOneSecondLater) {
  StartMission(0, 1);
  auto* marker = At("Mode0Levels/Level_1/CheckPoint_1/marker")->GetComponent<engine::ShapeRenderer>();
  EXPECT_EQ(marker->color, engine::Color::White());
  marker->color = engine::Color::Red();  // as the parking trigger paints it while the vehicle stands
  ReachCheckpoint();
  // 0.9 s and then 1.1 s lie on either side of the one-second delay.
  RunSeconds(0.9);
  EXPECT_EQ(marker->color, engine::Color::Red());
  RunSeconds(0.2);
  EXPECT_EQ(marker->color, engine::Color::White());
}

TEST_F(GameControllerTest, LastCheckpointWithTheCountdownAtZeroDoesNotComplete) {
  StartMission(0, 1);
  // Completion needs time left. At zero the last checkpoint earns nothing, and the countdown then
  // ends the mission as a failure.
  controller().gameTimer = 0;
  ReachAllCheckpoints();
  RunSeconds(3);
  EXPECT_TRUE(controller().completeCheck);
  // A win writes this key, so its absence shows that the reward step never ran.
  EXPECT_FALSE(Prefs::HasKey(keys::kPrevLevel));
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 0);
  EXPECT_FALSE(Active("UI/gameComplete"));
  EXPECT_TRUE(Active("UI/gameOver"));
  EXPECT_EQ(Events("mode_0_level_1_complete"), 0);
  EXPECT_EQ(Events("mode_0_level_1_fail"), 1);
}

TEST_F(GameControllerTest, CheckpointCountsPastTheSceneListAreSkippedWithAWarning) {
  StartMission(0, 1);
  ASSERT_EQ(controller()._checkpoints.size(), 2u);
  controller().givenCheckPoints = 5;  // more than the two objects the scene holds
  ReachCheckpoints(5);
  // Long enough to pass the one-second delay after which a reached marker turns white.
  RunSeconds(1.2);
  EXPECT_TRUE(LogHas("no checkpoint number 5"));
  EXPECT_FALSE(controller().completeCheck);
}

// ---------------------------------------------------------------- rate-us offer

struct RateOfferCase {
  int level, unlocked, rated;
  bool offered;
};

class RateOfferTest : public MissionTest, public ::testing::WithParamInterface<RateOfferCase> {};

// What counts is the level selected after the win, not the one played: winning a newest level 1
// selects 2 and brings the offer, while winning a newest level 2 selects 3 and does not.
TEST_P(RateOfferTest, OfferedAfterACompletionThatLeavesAnEvenLevelUntilRated) {
  const RateOfferCase c = GetParam();
  Prefs::SetInt(keys::kTotalLevelsUnlock, c.unlocked);
  Prefs::SetInt(keys::kRateUs, c.rated);
  StartMission(0, c.level);
  ReachAllCheckpoints();
  // 1.4 s and then 1.6 s enclose the 1.5 s at which the offer comes up together with the complete
  // panel.
  RunSeconds(1.4);
  EXPECT_FALSE(Active("UI/rateUsPanel"));
  RunSeconds(0.2);
  EXPECT_EQ(Active("UI/rateUsPanel"), c.offered);
  EXPECT_EQ(Events(kavo::getStringFromEventType(kavo::KavoAnalyticsEvent::RateUsInGame, 0)), c.offered ? 1 : 0);
  EXPECT_TRUE(Active("UI/gameComplete"));
}

INSTANTIATE_TEST_SUITE_P(Levels, RateOfferTest,
                         ::testing::Values(RateOfferCase{1, 1, 0, true},    // newest 1 won: 2 selected
                                           RateOfferCase{2, 2, 0, false},   // newest 2 won: 3 selected
                                           RateOfferCase{2, 5, 0, true},    // replay of 2
                                           RateOfferCase{1, 1, 1, false}));  // already rated

}  // namespace
}  // namespace rescue::testing
