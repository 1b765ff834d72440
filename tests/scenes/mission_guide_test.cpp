// The guide a new player reads: the briefing's mission name, checkpoints and time, and the hint
// line through a whole mission of each mode, played by the autopilot.
#include "scenes/mission_guide.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "kits/autopilot/autopilot.h"
#include "tests/scenes/env_fixture.h"

namespace rescue::testing {
namespace {

using scenes::MissionGuide;

class MissionGuideTest : public SceneTest {
 protected:
  // The hint line's texts in the order they came, each once in a row, with the distance shown
  // as "N m"; played until the complete panel shows.
  std::vector<std::string> HintsThroughTheMission() {
    std::vector<std::string> seen;
    const std::regex metres("- [0-9]+ m$");
    kits::Autopilot::SetEnabled(true);
    for (int frame = 0; frame < 60 * 240 && !Active("UI/gameComplete"); ++frame) {
      Frames(1);
      const std::string hint = std::regex_replace(TextAt("UI/hintLine/Text"), metres, "- N m");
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

TEST(MissionGuideText, DistancesAreRoundedAsAPersonReadsThem) {
  struct Case {
    float metres;
    int shown;
  } cases[] = {{0.4f, 5}, {12, 10}, {13, 15}, {47, 45}, {52, 50}, {118, 120}, {1234, 1230}};
  for (const Case& k : cases) EXPECT_EQ(MissionGuide::ShownMetres(k.metres), k.shown) << k.metres;
}

}  // namespace
}  // namespace rescue::testing
