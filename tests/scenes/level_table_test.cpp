/*
 * Checks the level table from two sides: the document loaded from the resources and documents
 * written out in the tests. The loaded one must be complete, grow harder from level to level and
 * place its vehicles, checkpoints and hazards where the city's roads allow. The written ones go
 * through LevelTable::Parse(), with small helpers that surround one bad entry with good ones, so
 * that a test can tell the fallback of one level from a fallback of the whole table. A fallback
 * shows in three places that are compared with each other: the list of problems, the log and the
 * level's builtIn flag.
 */
#include "scenes/level_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/resources/resources.h"
#include "scenes/city.h"
#include "tests/support/engine_fixture.h"

namespace rescue::testing {
namespace {

using scenes::GroundPose;
using scenes::LevelData;
using scenes::LevelTable;

class LevelTableTest : public EngineTest {
 protected:
  // Runs even when an assertion ends a test early, so a resource hidden by one test is visible
  // again for the next Load().
  ~LevelTableTest() override { engine::Resources::ClearOverrides(); }
};

// Shortest distance on the ground from p to the stretch between a and b, ends included. For a
// (0,0), b (10,0) and p (13,4), t comes to 1.3, is clamped to 1, and the result is the distance to
// b, 5.
float SegmentDistance(GroundPose p, GroundPose a, GroundPose b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  // This is the squared length, which is what the projection divides by, so no square root is
  // needed.
  const float len = dx * dx + dz * dz;
  // If both ends coincide the division would be by zero; t = 0 then gives the distance to that
  // single point.
  const float t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len, 0.0f, 1.0f) : 0.0f;
  return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

// Adds the x and z distances of each leg instead of the straight line, as for driving along a
// street grid: from (0,0) to (30,40) is 70, not 50. The route starts at the vehicle, so the walk
// from playerStart is not included, and a level without checkpoints has length 0.
float RouteLength(const LevelData& level) {
  float length = 0;
  GroundPose from = level.vehicle;
  for (const GroundPose& c : level.checkpoints) {
    length += std::fabs(c.x - from.x) + std::fabs(c.z - from.z);
    from = c;
  }
  return length;
}

// ---------------------------------------------------------------- the built-in table

TEST_F(LevelTableTest, TheBuiltInTableHasEveryLevelOfBothModesWithoutProblems) {
  const LevelTable table = LevelTable::Load();
  // The streamed text is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(table.problems().empty()) << table.problems().front();
  ASSERT_EQ(table.LevelCount(0), 15);
  ASSERT_EQ(table.LevelCount(1), 5);
  // builtIn marks a level that fell back to the one in code, so false means that the entry was
  // really read from the document.
  for (int mode = 0; mode < 2; ++mode)
    for (int n = 1; n <= table.LevelCount(mode); ++n) EXPECT_FALSE(table.Level(mode, n).builtIn) << mode << "/" << n;
  EXPECT_FALSE(LogHas("Levels:"));
}

// Early levels are short and generous, later ones long and tight: the checkpoints and the
// reward grow, the time per metre of route shrinks.
TEST_F(LevelTableTest, LevelsGrowFromEasyToHard) {
  const LevelTable table = LevelTable::Load();
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode);
    const int last = table.LevelCount(mode);
    EXPECT_EQ(table.Level(mode, 1).checkpoints.size(), 2u);
    EXPECT_EQ(table.Level(mode, last).checkpoints.size(), 8u);
    for (int n = 2; n <= last; ++n) {
      // Equal counts are allowed between neighbours: mode 0 has 15 levels, but even counts from 2
      // to 8 offer only four values. The reward has no such limit and must rise at each step.
      EXPECT_GE(table.Level(mode, n).checkpoints.size(), table.Level(mode, n - 1).checkpoints.size()) << n;
      EXPECT_EQ(table.Level(mode, n).checkpoints.size() % 2, 0u) << "every checkpoint pair carries one patient: " << n;
      EXPECT_GT(table.Level(mode, n).reward, table.Level(mode, n - 1).reward) << n;
    }
    // Seconds allowed per unit of route. Only the first and last levels are compared, so a level
    // in between may be a little more generous than the one before it.
    auto pace = [&](int n) { return table.Level(mode, n).countdown / RouteLength(table.Level(mode, n)); };
    EXPECT_GT(pace(1), 2 * pace(last));
  }
}

TEST_F(LevelTableTest, EverythingSitsWhereTheCityHasRoomForIt) {
  const LevelTable table = LevelTable::Load();
  using scenes::city::DistanceToRoads;
  for (int mode = 0; mode < 2; ++mode)
    for (int n = 1; n <= table.LevelCount(mode); ++n) {
      const LevelData level = table.Level(mode, n);
      SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(n));
      // A car parks in a lay-by beside the road, a helicopter right over it.
      for (const GroundPose& c : level.checkpoints) {
        const float off = mode == 0 ? scenes::city::kLayBy : 0.0f;
        EXPECT_NEAR(DistanceToRoads(c.Position()), off, 0.5f) << c.x << "," << c.z;
        // The limit is wider than the city by one lay-by, because a stop beside an outermost road
        // may lie just outside the half extent.
        EXPECT_LE(std::fabs(c.x), scenes::city::kHalfExtent + scenes::city::kLayBy + 0.5f);
        EXPECT_LE(std::fabs(c.z), scenes::city::kHalfExtent + scenes::city::kLayBy + 0.5f);
      }
      if (mode == 0) {
        EXPECT_NEAR(DistanceToRoads(level.vehicle.Position()), scenes::city::kLayBy, 0.5f);
      }
      const float toEntry = std::hypot(level.entry.x - level.vehicle.x, level.entry.z - level.vehicle.z);
      EXPECT_GT(toEntry, mode == 0 ? 2.5f : 4.0f);  // clear of the vehicle's body
      // Together with the line above this leaves a narrow ring for the entry point: 2.5 to 6 units
      // from a car, 4 to 6 from a helicopter.
      EXPECT_LT(toEntry, 6);
      EXPECT_LT(std::hypot(level.entry.x - level.playerStart.x, level.entry.z - level.playerStart.z), 20);

      // Hazards of the car levels stand in the open blocks, well off every road the autopilot
      // drives; the helicopter's masts stand well off its straight legs between checkpoints.
      std::vector<GroundPose> legs{level.vehicle};
      legs.insert(legs.end(), level.checkpoints.begin(), level.checkpoints.end());
      for (const scenes::HazardData& h : level.hazards) {
        // Half the diagonal is the radius of a circle that encloses the hazard however it is
        // turned. A 6 by 8 block has a reach of 5, so in a car level its centre must be at least
        // 11 from any road.
        const float reach = std::hypot(h.width, h.depth) / 2;
        if (mode == 0) {
          EXPECT_GE(DistanceToRoads(h.at.Position()) - reach, 6) << h.at.x << "," << h.at.z;
        } else {
          for (std::size_t i = 0; i + 1 < legs.size(); ++i)
            EXPECT_GE(SegmentDistance(h.at, legs[i], legs[i + 1]) - reach, 12) << h.at.x << "," << h.at.z;
        }
      }
      if (level.stones) {
        // Ten seconds of rolling north at one unit per second.
        for (float z = 0; z <= 10; z += 1) {
          // Each step works on a fresh copy, so z is an offset from the start and does not add up.
          // Eleven points are tested, from 0 to 10 units north.
          GroundPose on = level.stones->at;
          on.z += z;
          EXPECT_GE(DistanceToRoads(on.Position()), 7) << "stone at " << on.x << "," << on.z;
        }
      }
    }
}

// ---------------------------------------------------------------- broken documents

struct BrokenCase {
  // Used as the test's name, so it must be unique and contain only letters and digits.
  const char* name;
  std::string text;
  std::vector<std::string> lines;  // every one must be among the problems
  // Compared as an exact number, so a row fails when too many levels fall back as well as when too
  // few do.
  int builtInMode0 = 0;            // levels of mode 0 that fell back
};

// The smallest entry accepted without a problem: hazards, stones and pickups are left out, which
// shows that they are optional. Its positions need not fit the city, since parsing does not check
// them against the roads.
const char* kGood =
    R"({"countdown": 90, "reward": 100, "playerStart": {"x": 1, "z": 2, "yaw": 0},
        "vehicle": {"x": 3, "z": 4, "yaw": 90}, "entry": {"x": 5, "z": 6},
        "checkpoints": [{"x": 10, "z": 20}, {"x": 30, "z": 40}]})";

// Joins the entries into a document whose mode 1 always has five good levels, so the problems
// found come from mode 0 alone.
std::string Mode0(const std::vector<std::string>& levels) {
  std::string list;
  for (const std::string& l : levels) list += (list.empty() ? "" : ",") + l;
  return R"({"mode0": [)" + list + R"(], "mode1": [)" + kGood + "," + kGood + "," + kGood + "," + kGood + "," + kGood +
         "]}";
}

std::vector<std::string> Goods(int n) { return std::vector<std::string>(n, kGood); }

// `at` counts from 0 and must stay below 15, while the problem lines count from 1: a replacement
// at 3 is reported as "mode 0 level 4".
std::string With(const std::string& replacement, int at = 0) {
  std::vector<std::string> levels = Goods(15);
  levels[at] = replacement;
  return Mode0(levels);
}

class BrokenTableTest : public LevelTableTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTableTest, ABrokenPartFallsBackToTheBuiltInLevelWithAnErrorLine) {
  const BrokenCase& c = GetParam();
  const LevelTable table = LevelTable::Parse(c.text);
  for (const std::string& line : c.lines) {
    bool found = false;
    // A substring is enough, so a row can give just the start of a problem, and further problems
    // beyond those listed do not fail it.
    for (const std::string& p : table.problems()) found = found || p.find(line) != std::string::npos;
    EXPECT_TRUE(found) << "no problem mentions: " << line;
    // The same text must also reach the log, where a broken table is noticed when nobody asks for
    // problems().
    EXPECT_TRUE(LogHas(line)) << line;
  }
  int builtIn = 0;
  for (int n = 1; n <= 15; ++n) builtIn += table.Level(0, n).builtIn ? 1 : 0;
  // This is what shows that the damage stays local: with one bad entry among 15, the other 14 must
  // still come from the document.
  EXPECT_EQ(builtIn, c.builtInMode0);
  ASSERT_EQ(table.LevelCount(0), 15);
  ASSERT_EQ(table.LevelCount(1), 5);
  // Whatever broke, every level has something to play.
  for (int mode = 0; mode < 2; ++mode)
    for (int n = 1; n <= table.LevelCount(mode); ++n) {
      EXPECT_FALSE(table.Level(mode, n).checkpoints.empty());
      EXPECT_GT(table.Level(mode, n).countdown, 0);
    }
}

// The short entries, such as CountdownAsText, lack further fields as well, but their rows name
// only the problem under test. TooFewLevels lists two lines yet expects 3 fallbacks, since levels
// 13, 14 and 15 are all absent. TooManyLevels expects 0, because the two surplus entries are
// reported and dropped while the first 15 stay valid.
INSTANTIATE_TEST_SUITE_P(
    Documents, BrokenTableTest,
    ::testing::Values(
        BrokenCase{"Empty", "", {"the level table is missing or not a JSON object; every level plays the built-in level"}, 15},
        BrokenCase{"NotJson", "{\"mode0\": [", {"the level table is missing or not a JSON object"}, 15},
        BrokenCase{"NotAnObject", "[1, 2]", {"the level table is missing or not a JSON object"}, 15},
        BrokenCase{"ModeNotAList", R"({"mode0": 3})",
                   {"mode0 is not a list of levels", "mode1 is not a list of levels"}, 15},
        BrokenCase{"NoCheckpoints", With(R"({"countdown": 90, "reward": 100, "playerStart": {"x": 1, "z": 2, "yaw": 0},
                     "vehicle": {"x": 3, "z": 4, "yaw": 90}, "entry": {"x": 5, "z": 6}, "checkpoints": []})"),
                   {"mode 0 level 1: checkpoints must be a list of an even number of points; it plays the built-in level"}, 1},
        // Every second checkpoint delivers a patient: an odd last one has no patient to deliver.
        BrokenCase{"OddCheckpoints", With(R"({"countdown": 90, "reward": 100, "playerStart": {"x": 1, "z": 2, "yaw": 0},
                     "vehicle": {"x": 3, "z": 4, "yaw": 90}, "entry": {"x": 5, "z": 6},
                     "checkpoints": [{"x": 1, "z": 1}, {"x": 2, "z": 2}, {"x": 3, "z": 3}]})", 3),
                   {"mode 0 level 4: checkpoints must be a list of an even number of points"}, 1},
        BrokenCase{"CountdownAsText", With(R"({"countdown": "90", "reward": 100})", 2),
                   {"mode 0 level 3: countdown is not a number"}, 1},
        BrokenCase{"NoTime", With(R"({"countdown": 0, "reward": 100})", 4), {"mode 0 level 5: countdown must be above 0"}, 1},
        BrokenCase{"BadCheckpoint", With(R"({"countdown": 90, "reward": 5, "playerStart": {"x": 1, "z": 2, "yaw": 0},
                     "vehicle": {"x": 3, "z": 4, "yaw": 90}, "entry": {"x": 5, "z": 6},
                     "checkpoints": [{"x": 1, "z": 1}, {"z": 1}]})", 14),
                   {"mode 0 level 15: checkpoints[1].x is not a number"}, 1},
        BrokenCase{"FlatHazard", With(R"({"countdown": 90, "reward": 5, "playerStart": {"x": 1, "z": 2, "yaw": 0},
                     "vehicle": {"x": 3, "z": 4, "yaw": 90}, "entry": {"x": 5, "z": 6},
                     "checkpoints": [{"x": 1, "z": 1}, {"x": 2, "z": 2}], "hazards": [{"x": 1, "z": 1, "width": -1, "depth": 2}]})", 6),
                   {"mode 0 level 7: hazards[0] must have a positive width and depth"}, 1},
        BrokenCase{"UnknownPickup", With(R"({"countdown": 90, "reward": 5, "playerStart": {"x": 1, "z": 2, "yaw": 0},
                     "vehicle": {"x": 3, "z": 4, "yaw": 90}, "entry": {"x": 5, "z": 6},
                     "checkpoints": [{"x": 1, "z": 1}, {"x": 2, "z": 2}], "pickups": [{"x": 1, "z": 1, "tag": "Coin"}]})", 8),
                   {"mode 0 level 9: pickups[0].tag must be \"Health_\" or \"PikSword\""}, 1},
        BrokenCase{"StonesWithoutInterval", With(R"({"countdown": 90, "reward": 5, "playerStart": {"x": 1, "z": 2, "yaw": 0},
                     "vehicle": {"x": 3, "z": 4, "yaw": 90}, "entry": {"x": 5, "z": 6},
                     "checkpoints": [{"x": 1, "z": 1}, {"x": 2, "z": 2}], "stones": {"x": 1, "z": 1, "interval": 0}})", 9),
                   {"mode 0 level 10: stones.interval must be above 0"}, 1},
        BrokenCase{"FractionalReward", With(R"({"countdown": 90, "reward": 10.5})", 1),
                   {"mode 0 level 2: reward must be a whole number of cash from 0"}, 1},
        BrokenCase{"TooFewLevels", Mode0(Goods(12)), {"mode 0 level 13 is missing", "mode 0 level 15 is missing"}, 3},
        BrokenCase{"TooManyLevels", Mode0(Goods(17)), {"mode0 has 17 levels; only the first 15 are played"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTableTest, AGoodEntryIsReadFieldByField) {
  // Nearly all the numbers differ from one another, so a value read into the wrong field would
  // show. Index 3 of the list is read back below as level 4.
  const LevelTable table = LevelTable::Parse(With(
      R"({"countdown": 75.5, "reward": 320, "playerStart": {"x": -1, "z": -2, "yaw": 45},
          "vehicle": {"x": 3, "z": 4, "yaw": 180}, "entry": {"x": 5, "z": 6},
          "checkpoints": [{"x": 10, "z": 20}, {"x": 30, "z": 40}, {"x": 50, "z": 60}, {"x": 70, "z": 80}],
          "hazards": [{"x": 7, "z": 8, "width": 2, "depth": 3, "solid": true}],
          "stones": {"x": 9, "z": 10, "interval": 2.5},
          "pickups": [{"x": 11, "z": 12, "tag": "PikSword"}]})",
      3));
  EXPECT_TRUE(table.problems().empty());
  const LevelData l = table.Level(0, 4);
  EXPECT_FLOAT_EQ(l.countdown, 75.5f);
  EXPECT_EQ(l.reward, 320);
  EXPECT_FLOAT_EQ(l.playerStart.yaw, 45);
  EXPECT_FLOAT_EQ(l.vehicle.yaw, 180);
  EXPECT_FLOAT_EQ(l.entry.z, 6);
  ASSERT_EQ(l.checkpoints.size(), 4u);
  EXPECT_FLOAT_EQ(l.checkpoints[2].x, 50);
  ASSERT_EQ(l.hazards.size(), 1u);
  EXPECT_TRUE(l.hazards[0].solid);
  EXPECT_FLOAT_EQ(l.hazards[0].depth, 3);
  // An assertion rather than an expectation, because the next line dereferences the optional.
  ASSERT_TRUE(l.stones.has_value());
  EXPECT_FLOAT_EQ(l.stones->interval, 2.5f);
  ASSERT_EQ(l.pickups.size(), 1u);
  EXPECT_EQ(l.pickups[0].tag, "PikSword");
}

TEST_F(LevelTableTest, AHiddenResourceAndLevelsOutsideTheTableGiveTheBuiltInLevel) {
  // Overriding with nullopt makes the resource count as absent, so Load() takes the same path as
  // for a missing document.
  engine::Resources::Override("Levels", std::nullopt);
  const LevelTable table = LevelTable::Load();
  EXPECT_FALSE(table.problems().empty());
  EXPECT_TRUE(table.Level(0, 1).builtIn);
  // A level number past the end and an unknown mode must both return a playable fallback instead
  // of failing. The resource is still hidden during these two loads.
  EXPECT_TRUE(LevelTable::Load().Level(0, 99).builtIn);
  EXPECT_TRUE(LevelTable::Load().Level(7, 1).builtIn);
}

}  // namespace
}  // namespace rescue::testing
