// The guide a new player reads: the briefing's mission name, checkpoints and time, and the hint
// line through a whole mission of each mode, played by the autopilot.
#include "scenes/mission_guide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/game_controller.h"
#include "kits/autopilot/autopilot.h"
#include "tests/scenes/env_fixture.h"

namespace rescue::testing {
namespace {

using scenes::MissionGuide;

// "... - 120 m" reads "... - N m"; any other text stays as it is.
std::string WithoutMetres(const std::string& hint) {
  const std::size_t dash = hint.rfind("- ");
  if (dash == std::string::npos || hint.size() < dash + 5 || hint.compare(hint.size() - 2, 2, " m") != 0) return hint;
  const std::string digits = hint.substr(dash + 2, hint.size() - 2 - (dash + 2));
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return hint;
  return hint.substr(0, dash) + "- N m";
}

class MissionGuideTest : public SceneTest {
 protected:
  // The hint line's texts in the order they came, each once in a row, with the distance shown
  // as "N m"; played until the complete panel shows.
  std::vector<std::string> HintsThroughTheMission() {
    std::vector<std::string> seen;
    kits::Autopilot::SetEnabled(true);
    for (int frame = 0; frame < 60 * 240 && !Active("UI/gameComplete"); ++frame) {
      Frames(1);
      const std::string hint = WithoutMetres(TextAt("UI/hintLine/Text"));
      if (seen.empty() || seen.back() != hint) seen.push_back(hint);
    }
    kits::Autopilot::SetEnabled(false);
    EXPECT_TRUE(Active("UI/gameComplete"));
    return seen;
  }
};

TEST_F(MissionGuideTest, TheBriefingNamesTheMissionItsCheckpointsAndItsTime) {
  struct Case {
    int mode, level;
    const char* name;
    const char* briefing;
  } cases[] = {
      {0, 3, "Ambulance - level 3", "Park in 2 checkpoints within 150 seconds."},
      {1, 2, "Helicopter - level 2", "Land in 4 landing zones within 125 seconds."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    OpenEnv(k.mode, k.level);
    Frames(1);
    EXPECT_EQ(TextAt("objectiveWait/missionName"), k.name);
    EXPECT_EQ(TextAt("objectiveWait/briefing"), k.briefing);
    EXPECT_EQ(TextAt("UI/levelName/Text"), k.name);
    EXPECT_EQ(TextAt("objectiveWait/storyText"), "There is an accident in the city. Go and Save the people.");
  }
}

TEST_F(MissionGuideTest, TheHintLineFollowsACarMission) {
  OpenEnv(0, 1);
  CloseObjective();
  const std::vector<std::string> expected{
      "Walk to your vehicle",
      "Drive to checkpoint 1 of 2 - N m",
      "Hold still: 3 s",
      "Hold still: 2 s",
      "Hold still: 1 s",
      "Patient on board - drive to checkpoint 2 of 2 - N m",
      "Hold still: 3 s",
      "Hold still: 2 s",
      "Hold still: 1 s",
      "",
  };
  EXPECT_EQ(HintsThroughTheMission(), expected);
  EXPECT_EQ(TextAt("UI/levelName/Text"), "Ambulance - level 1");
}

TEST_F(MissionGuideTest, TheHintLineFollowsAHelicopterMission) {
  OpenEnv(1, 1);
  CloseObjective();
  const std::vector<std::string> expected{
      "Walk to the helicopter",
      "Fly to the landing zone 1 of 2 - N m",
      "Hold still: 3 s",
      "Hold still: 2 s",
      "Hold still: 1 s",
      "Patient on board - fly to the landing zone 2 of 2 - N m",
      "Hold still: 3 s",
      "Hold still: 2 s",
      "Hold still: 1 s",
      "",
  };
  EXPECT_EQ(HintsThroughTheMission(), expected);
}

// The hint line is made again only when what it shows changes: every frame of the drive it shows
// the distance as it is now, worked out afresh here.
TEST_F(MissionGuideTest, TheDistanceShownIsTheDistanceNowEveryFrame) {
  OpenEnv(0, 1);
  CloseObjective();
  kits::Autopilot::SetEnabled(true);
  std::vector<std::string> shown;
  for (int frame = 0; frame < 60 * 120 && GameController_::totalCheckedPoints < 1; ++frame) {
    Frames(1);
    const std::string hint = TextAt("UI/hintLine/Text");
    if (hint.rfind("Drive to checkpoint 1 of 2 - ", 0) != 0) continue;
    GameController_& mission = controller();
    const float metres = engine::GroundDistance(mission.player->transform.position(),
                                                mission._checkpoints[0]->transform.position());
    ASSERT_EQ(hint, "Drive to checkpoint 1 of 2 - " + std::to_string(MissionGuide::ShownMetres(metres)) + " m")
        << "frame " << frame;
    if (shown.empty() || shown.back() != hint) shown.push_back(hint);
  }
  kits::Autopilot::SetEnabled(false);
  EXPECT_GT(shown.size(), 3u) << "the distance counts down on the way";
}

TEST(MissionGuideText, DistancesAreRoundedAsAPersonReadsThem) {
  struct Case {
    float metres;
    int shown;
  } cases[] = {{0.4f, 5}, {12, 10}, {13, 15}, {47, 45}, {52, 50}, {118, 120}, {1234, 1230}};
  for (const Case& k : cases) EXPECT_EQ(MissionGuide::ShownMetres(k.metres), k.shown) << k.metres;
}

}  // namespace
}  // namespace rescue::testing
