// The direct rewarded video of the engine vendor's network: its own set-up, its engine-log
// lines (whatever the log gate says) and the reward the scene wired in.
#include <gtest/gtest.h>

#include "ads/plinth_ads_manager.h"
#include "sdks/ad_stage.h"
#include "sdks/plinth_ads.h"
#include "tests/ads/ads_fixture.h"

namespace {

using kavo::PlinthAdsManager;

// Each test gets its own instance, so the reward callback that Build stores may hold a plain
// `this`: it counts into the running test's own counter.
class PlinthAdsManagerTest : public rescue::testing::AdsTest {
 public:
  // The id and the reward are set inside the scene callback because the component takes its id
  // while the scene is being created: the first test finds "direct-game" at the network without
  // running a frame.
  PlinthAdsManager& Build(const char* gameId = "direct-game") {
    PlinthAdsManager* made = nullptr;
    engine.CreateScene("MainMenu", [&](engine::Scene& s) {
      made = &s.CreateObject("PlinthAdsManager").AddComponent<PlinthAdsManager>();
      made->PlinthAdID = gameId;
      made->reward = [this] { ++rewards; };
    });
    return *made;
  }
  // How often the wired-in reward has been called. Tests that loop over cases set it to zero per
  // case, so each expected number counts one show only.
  int rewards = 0;
};

TEST_F(PlinthAdsManagerTest, ItInitialisesTheNetworkItselfInTestMode) {
  PlinthAdsManager& p = Build();
  EXPECT_EQ(PlinthAdsManager::instance(), &p);
  EXPECT_TRUE(sdks::plinth::Advertisement::isInitialized());
  EXPECT_EQ(sdks::plinth::Advertisement::gameId(), "direct-game");
  EXPECT_TRUE(sdks::plinth::Advertisement::testMode());
}

TEST_F(PlinthAdsManagerTest, NotReadyYetSaysSoAndNothingElse) {
  PlinthAdsManager& p = Build();
  // Support is withdrawn after the set-up, so the status line pairs "not supported" with
  // "initialized". No time has passed since creation either, so the load has not come in.
  sdks::plinth::Advertisement::SetSupported(false);
  // Drops the set-up's lines, as the checks below rely on an exact count and on positions.
  log->Mark();
  p.ShowRewardedAd();
  const auto lines = log->Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "Platform is not supported\nPlinth Ads initialized");
  EXPECT_EQ(lines[1].text, "Showing Ad");
  EXPECT_EQ(lines[2].text, "Ad Not ready");
  EXPECT_FALSE(sdks::AdStage::Current().has_value());
}

TEST_F(PlinthAdsManagerTest, UnsupportedAndUninitialisedBothSayNot) {
  sdks::plinth::Advertisement::SetSupported(false);
  log->Mark();
  // A recorded component whose network was reset behind it.
  PlinthAdsManager& p = Build();
  sdks::plinth::Advertisement::Reset();
  // Switched off a second time so that the expected line does not depend on what Reset does to the
  // switch.
  sdks::plinth::Advertisement::SetSupported(false);
  p.ShowRewardedAd();
  EXPECT_TRUE(LogHas("Platform is not supported\nPlinth Ads not initialized"));
}

struct ResultCase {
  sdks::AdEnd end;
  const char* line;
  engine::LogLevel level;
  int rewards;
};

TEST_F(PlinthAdsManagerTest, EachResultHasItsLineAndOnlyAFinishedVideoPays) {
  const ResultCase cases[] = {
      {sdks::AdEnd::Finish, "The ad was successfully shown.", engine::LogLevel::Info, 1},
      {sdks::AdEnd::Skip, "The ad was skipped before reaching the end.", engine::LogLevel::Info, 0},
      {sdks::AdEnd::Fail, "The ad failed to be shown.", engine::LogLevel::Error, 0},
  };
  // One component serves all the cases, so this also shows that a skipped video does not block the
  // next show.
  PlinthAdsManager& p = Build();
  for (const ResultCase& c : cases) {
    rewards = 0;
    sdks::AdStage::SetEnd(sdks::AdNetwork::PLINTH, c.end);
    RunSeconds(sdks::AdStage::kLoadSeconds + kFrame);  // loaded at creation, and again after each show
    // Marked after the wait for the load, so that only lines of this show are counted.
    log->Mark();
    p.ShowRewardedAd();
    RunSeconds(sdks::AdStage::kRewardedSeconds + kFrame);
    // Counted rather than merely looked for: a result reported on two lines would fail too.
    int found = 0;
    for (const auto& line : log->Lines())
      if (line.text == c.line) {
        ++found;
        EXPECT_EQ(line.level, c.level);
      }
    EXPECT_EQ(found, 1) << c.line;
    EXPECT_EQ(rewards, c.rewards) << c.line;
  }
}

// The first result decides. Finish followed by a second Finish pays 1; Fail followed by a late
// Finish pays 0, because the late one is ignored. Both cases must leave the line about the ignored
// result.
TEST_F(PlinthAdsManagerTest, AVideoReportedTwiceOrAfterAFailedShowPaysAtMostOnce) {
  struct Misbehaviour {
    const char* name;
    bool doubleReward;
    bool rewardAfterFailedShow;
    sdks::AdEnd end;
    int rewards;
  };
  const Misbehaviour cases[] = {
      {"finished, reported twice", true, false, sdks::AdEnd::Finish, 1},
      {"failed, then reported as finished", false, true, sdks::AdEnd::Fail, 0},
  };
  PlinthAdsManager& p = Build();
  for (const Misbehaviour& c : cases) {
    rewards = 0;
    sdks::AdStage::SetDoubleReward(sdks::AdNetwork::PLINTH, c.doubleReward);
    sdks::AdStage::SetRewardAfterFailedShow(sdks::AdNetwork::PLINTH, c.rewardAfterFailedShow);
    sdks::AdStage::SetEnd(sdks::AdNetwork::PLINTH, c.end);
    RunSeconds(sdks::AdStage::kLoadSeconds + kFrame);
    log->Mark();
    p.ShowRewardedAd();
    RunSeconds(sdks::AdStage::kRewardedSeconds + kFrame);
    EXPECT_EQ(rewards, c.rewards) << c.name;
    EXPECT_TRUE(log->Contains("a second result for one video is ignored")) << c.name;
  }
  // These switches belong to the stage and not to the component, so they are turned off here by
  // hand.
  sdks::AdStage::SetDoubleReward(sdks::AdNetwork::PLINTH, false);
  sdks::AdStage::SetRewardAfterFailedShow(sdks::AdNetwork::PLINTH, false);
}

TEST_F(PlinthAdsManagerTest, ALaterComponentLeavesTheRecordedOneInPlace) {
  PlinthAdsManager& first = Build();
  // A Ref instead of a bare pointer, because the test asks afterwards whether the object still
  // exists.
  engine::Ref<engine::GameObject> second =
      &engine.Instantiate("Second", [](engine::GameObject& o) { o.AddComponent<PlinthAdsManager>().PlinthAdID = "other"; });
  // Gives a destruction that waits for the end of the frame time to show before Alive is asked.
  Frames(1);
  EXPECT_TRUE(second.Alive()) << "it does not destroy itself";
  EXPECT_EQ(PlinthAdsManager::instance(), &first);
  EXPECT_EQ(sdks::plinth::Advertisement::gameId(), "other") << "but it initialises the network in every case";
}

}  // namespace
