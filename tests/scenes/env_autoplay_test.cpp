// Every level of both modes, played from the first frame to the complete panel by the
// autopilot, each in a fresh engine; the run prints the stars and the time left. The key driver
// (arrows only, a person's reaction time) plays every level too: it is the measure of whether
// a person can win it, and the countdowns in assets/Levels.json are tuned to it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "engine/resources/resources.h"
#include "engine/settings/prefs.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "scenes/autoplay_mission.h"
#include "scenes/level_table.h"
#include "sdks/analytics_journal.h"
#include "tests/scenes/env_fixture.h"

namespace rescue::testing {
namespace {

using scenes::MissionResult;

struct LevelCase {
  int mode, level;
};

std::string Name(const ::testing::TestParamInfo<LevelCase>& info) {
  return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level);
}

std::vector<LevelCase> EveryLevel() {
  std::vector<LevelCase> out;
  for (int mode = 0; mode < 2; ++mode)
    for (int level = 1; level <= Constant::LevelCount(mode); ++level) out.push_back({mode, level});
  return out;
}

class AutoplayLevelTest : public SceneTest, public ::testing::WithParamInterface<LevelCase> {
 protected:
  static int Events(const std::string& name) { return sdks::AnalyticsJournal::CountSinceMark(name); }

  ~AutoplayLevelTest() override { kits::Autopilot::SetDriver(kits::Autopilot::Driver::Axes); }

  MissionResult Play(int mode, int level, kits::Autopilot::Driver driver = kits::Autopilot::Driver::Axes) {
    scenes::MissionRun run;
    run.mode = mode;
    run.level = level;
    run.driver = driver;
    const MissionResult result = scenes::PlayMissionWithAutopilot(engine, run);
    std::cout << "[ RESULT   ] " << scenes::DescribeMissionResult(result) << std::endl;
    RecordProperty("stars", result.stars);
    RecordProperty("secondsLeft", static_cast<int>(result.secondsLeft));
    return result;
  }
};

TEST_P(AutoplayLevelTest, TheAutopilotCompletesTheLevelWithTimeLeft) {
  const auto [mode, level] = GetParam();
  // Played as the newest unlocked level, so completion unlocks the next one.
  engine::Prefs::SetInt(keys::UnlockKey(mode), level);
  const MissionResult result = Play(mode, level);
  ASSERT_EQ(result.outcome, MissionResult::Outcome::Complete) << scenes::DescribeMissionResult(result);
  EXPECT_EQ(result.level, level);
  EXPECT_GT(result.secondsLeft, 0);
  EXPECT_EQ(result.stars, 3) << "the countdowns leave the autopilot three stars everywhere";
  const scenes::LevelData data = scenes::LevelTable::Load().Level(mode, level);
  EXPECT_EQ(result.cashPaid, data.reward);

  EXPECT_EQ(engine::Prefs::GetInt(keys::StarKey(level), 0), result.stars);
  EXPECT_EQ(engine::Prefs::GetInt(keys::kPrevLevel, 0), level);
  EXPECT_EQ(engine::Prefs::GetInt(keys::UnlockKey(mode), 0), std::min(level + 1, Constant::LevelCount(mode)));
  EXPECT_EQ(engine::Prefs::GetInt(keys::kTotalStars, 0), data.reward);
  const std::string event = "mode_" + std::to_string(mode) + "_level_" + std::to_string(level);
  EXPECT_EQ(Events(event + "_complete"), 1);
  EXPECT_EQ(Events(event + "_fail"), 0);
}

// Two stars at least everywhere, three on the first levels of each mode, and never more than
// twice the autopilot's time.
TEST_P(AutoplayLevelTest, TheKeyDriverWinsTheLevelAsAPersonWould) {
  const auto [mode, level] = GetParam();
  const float countdown = scenes::LevelTable::Load().Level(mode, level).countdown;
  const MissionResult keys = Play(mode, level, kits::Autopilot::Driver::Keys);
  ASSERT_EQ(keys.outcome, MissionResult::Outcome::Complete) << scenes::DescribeMissionResult(keys);
  const bool firstLevels = mode == 0 ? level <= 5 : level <= 3;
  EXPECT_GE(keys.stars, firstLevels ? 3 : 2);

  engine::Prefs::DeleteAll();
  const MissionResult axes = Play(mode, level);
  ASSERT_EQ(axes.outcome, MissionResult::Outcome::Complete) << scenes::DescribeMissionResult(axes);
  const float keysTime = countdown - keys.secondsLeft, axesTime = countdown - axes.secondsLeft;
  EXPECT_LE(keysTime, 2 * axesTime) << "seconds with the keys against the autopilot's";
  RecordProperty("keysSeconds", static_cast<int>(keysTime));
  RecordProperty("autopilotSeconds", static_cast<int>(axesTime));
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayLevelTest, ::testing::ValuesIn(EveryLevel()), Name);

// With no usable level table every level plays the built-in one, and that must be playable.
class BuiltInLevelTest : public AutoplayLevelTest {};

TEST_P(BuiltInLevelTest, TheBuiltInLevelIsCompletedWhenTheTableIsBroken) {
  engine::Resources::Override("Levels", "{ not a level table");
  const MissionResult result = Play(GetParam().mode, GetParam().level);
  EXPECT_EQ(result.outcome, MissionResult::Outcome::Complete) << scenes::DescribeMissionResult(result);
  EXPECT_TRUE(LogHas("Levels: the level table is missing or not a JSON object"));
}

// Another program holds the settings' write lock for the whole mission: the won mission's reward
// is refused whole, and the result line must not report cash that was never paid.
class HeldStoreAutoplayTest : public AutoplayLevelTest {};

TEST_F(HeldStoreAutoplayTest, AMissionWhoseRewardCouldNotBeStoredReportsNoCashPaid) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store->File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const MissionResult result = Play(1, 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_EQ(result.outcome, MissionResult::Outcome::Complete) << scenes::DescribeMissionResult(result);
  EXPECT_EQ(result.cashPaid, 0) << scenes::DescribeMissionResult(result);
  EXPECT_TRUE(LogHas("Not stored mission reward of mode 1 level 1: "));
  EXPECT_EQ(engine::Prefs::GetInt(keys::kTotalStars), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, BuiltInLevelTest, ::testing::Values(LevelCase{0, 7}, LevelCase{1, 3}), Name);

}  // namespace
}  // namespace rescue::testing

namespace rescue::testing {
namespace {

TEST(MissionResultLine, NamesTheOutcomeTheMissionAndWhatItEarnedOrWhy) {
  MissionResult r;
  r.mode = 0;
  r.level = 3;
  r.outcome = MissionResult::Outcome::Complete;
  r.stars = 3;
  r.secondsLeft = 61.6f;
  r.cashPaid = 400;
  EXPECT_EQ(scenes::DescribeMissionResult(r), "Mission complete: mode 0 level 3, 3 stars, 62 s left, 400 cash paid");
  r.stars = 1;
  EXPECT_EQ(scenes::DescribeMissionResult(r), "Mission complete: mode 0 level 3, 1 star, 62 s left, 400 cash paid");
  r.outcome = MissionResult::Outcome::Failed;
  r.reason = "time ran out";
  EXPECT_EQ(scenes::DescribeMissionResult(r), "Mission failed: mode 0 level 3 (time ran out)");
  r.outcome = MissionResult::Outcome::Unfinished;
  r.reason = "the mission did not end within 300 s";
  EXPECT_EQ(scenes::DescribeMissionResult(r), "Mission unfinished: mode 0 level 3 (the mission did not end within 300 s)");
}

}  // namespace
}  // namespace rescue::testing
