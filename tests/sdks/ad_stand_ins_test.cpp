// The stand-in ad networks and their stage: loads take half a second of unscaled time, shows
// end as the stage says, every notification arrives at a later frame's drain (never inside the
// call that caused it), counts and hooks for the window and the scenario runner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/time/time.h"
#include "sdks/ad_stage.h"
#include "sdks/ad_stand_ins.h"
#include "sdks/admob_ads.h"
#include "sdks/ironsource_ads.h"
#include "sdks/plinth_ads.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace sdks;
using Events = std::vector<std::string>;

// Exercises the simulated AdMob, IronSource and Plinth ads against AdStage, which decides whether
// loads fill, how shows end and what counts as on screen. For AdMob, helpers build an ad whose
// handlers append to one shared list, wait out the load and hand it over; the test shows it, runs
// frames and compares the whole list, so order and repeats matter as much as presence. The stage
// is reached through static calls, so its settings would pass from test to test if the fixture did
// not reset them.
class StandInTest : public rescue::testing::EngineTest {
 protected:
  // Reset both before and after: the first clears what an earlier test in the program may have
  // left, the second keeps this test's fill, end and auto-close settings from reaching the next.
  StandInTest() { ResetAdStandIns(); }
  ~StandInTest() override { ResetAdStandIns(); }

  // An AdMob rewarded ad whose every event is written to `events`, loaded (when `load`).
  std::shared_ptr<admob::RewardedAd> Rewarded(bool load = true) {
    auto ad = std::make_shared<admob::RewardedAd>("unit");
    // The handlers keep a plain pointer to the fixture, so the ad must not report anything once
    // the test is over. Entries are the event's name plus the error message or reward type, as in
    // "reward coins".
    ad->OnAdLoaded.Subscribe([this] { events.push_back("loaded"); });
    ad->OnAdFailedToLoad.Subscribe([this](admob::AdErrorEventArgs e) { events.push_back("failed to load: " + e.Message); });
    ad->OnAdOpening.Subscribe([this] { events.push_back("opening"); });
    ad->OnAdFailedToShow.Subscribe([this](admob::AdErrorEventArgs e) { events.push_back("failed to show: " + e.Message); });
    ad->OnUserEarnedReward.Subscribe([this](admob::Reward r) { events.push_back("reward " + r.Type); });
    ad->OnAdClosed.Subscribe([this] { events.push_back("closed"); });
    if (load) {
      ad->LoadAd({});
      // One frame more than the load time, because the notification is handed over in a frame's
      // drain and not at the moment the load ends.
      RunSeconds(AdStage::kLoadSeconds + kFrame);
      // Empties the list shared by all ads of the test, not just this ad's "loaded". Make every ad
      // before the first show whose events are to be compared.
      events.clear();
    }
    return ad;
  }
  // Unlike Rewarded, this neither records loading nor clears the list, so a test with earlier
  // entries calls events.clear() itself before the show.
  std::shared_ptr<admob::InterstitialAd> Interstitial() {
    auto ad = std::make_shared<admob::InterstitialAd>("unit");
    ad->OnAdOpening.Subscribe([this] { events.push_back("opening"); });
    ad->OnAdFailedToShow.Subscribe([this](admob::AdErrorEventArgs e) { events.push_back("failed to show: " + e.Message); });
    ad->OnAdClosed.Subscribe([this] { events.push_back("closed"); });
    ad->LoadAd({});
    RunSeconds(AdStage::kLoadSeconds + kFrame);
    return ad;
  }
  Events events;
};

// ---------------------------------------------------------------- loading

TEST_F(StandInTest, ALoadCompletesAfterHalfASecondOfUnscaledTimeWhateverTheTimeScale) {
  // At scale 0.01 half a second of scaled time would take 50 real seconds, so a load that ran on
  // scaled time would fail the second round.
  for (float scale : {1.0f, 0.01f}) {
    engine::Time::SetTimeScale(scale);
    events.clear();
    auto ad = Rewarded(false);
    ad->LoadAd({});
    EXPECT_TRUE(events.empty()) << "nothing inside the call";
    // Brackets the moment of loading: two frames short of it the ad is not ready, and three frames
    // later, one frame past it, it must be.
    RunSeconds(AdStage::kLoadSeconds - 2 * kFrame);
    EXPECT_FALSE(ad->IsLoaded()) << "scale " << scale;
    RunSeconds(3 * kFrame);
    EXPECT_TRUE(ad->IsLoaded()) << "scale " << scale;
    EXPECT_EQ(events, Events{"loaded"});
  }
}

TEST_F(StandInTest, WithoutFillALoadFailsAndLaterLoadsFillAgain) {
  AdStage::SetFill(AdNetwork::ADMOB, false);
  auto ad = Rewarded(false);
  ad->LoadAd({});
  RunSeconds(AdStage::kLoadSeconds + kFrame);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(events, Events{"failed to load: No fill"});
  AdStage::SetFill(AdNetwork::ADMOB, true);
  // The same ad object is loaded again, so a failed load does not spoil it for good.
  ad->LoadAd({});
  RunSeconds(AdStage::kLoadSeconds + kFrame);
  EXPECT_TRUE(ad->IsLoaded());
}

// ---------------------------------------------------------------- how shows end

struct EndCase {
  // Also becomes the last part of the test's name, so it must be unique among the cases and made
  // of letters and digits.
  const char* name;
  AdEnd end;
  double endsAfter;   // seconds of unscaled time after the show
  Events rewarded;    // the AdMob rewarded ad's events
  bool onScreen;      // put on screen (and counted)
};

// A skip ends halfway and lacks only the reward; opening and closing are still reported. A failed
// show never reaches the screen, so it has neither, only the error.
const EndCase kEnds[] = {
    {"Finish", AdEnd::Finish, AdStage::kRewardedSeconds, {"opening", "reward coins", "closed"}, true},
    {"Skip", AdEnd::Skip, AdStage::kRewardedSeconds / 2, {"opening", "closed"}, true},
    {"Fail", AdEnd::Fail, 0, {"failed to show: The ad failed to show"}, false},
};

// Every row of kEnds runs as a test of its own, with the stage reset in between.
class EndTest : public StandInTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, ARewardedVideoEndsAsTheStageSays) {
  const EndCase& c = GetParam();
  AdStage::SetEnd(AdNetwork::ADMOB, c.end);
  auto ad = Rewarded();
  AdStage::Mark();
  ad->Show();
  EXPECT_TRUE(events.empty()) << "nothing is delivered inside Show()";
  // The stage changes within Show() although the events wait for a later frame, so state may be
  // read at once but notifications may not.
  EXPECT_EQ(AdStage::Current().has_value(), c.onScreen);
  // Only ads that got on screen are counted; a failed show leaves the count at 0. The ad is used
  // up either way, as the next check says.
  EXPECT_EQ(AdStage::CountSinceMark(AdNetwork::ADMOB, AdKind::Rewarded), c.onScreen ? 1 : 0);
  EXPECT_FALSE(ad->IsLoaded()) << "a show uses the ad up";
  // A failed show has an end time of 0, which would make the run below negative. For it, the three
  // frames after this block are enough to deliver the error.
  if (c.onScreen) {
    RunSeconds(c.endsAfter - 2 * kFrame);
    EXPECT_TRUE(AdStage::Current().has_value()) << "still up just before its end";
  }
  RunSeconds(3 * kFrame);
  EXPECT_FALSE(AdStage::Current().has_value());
  EXPECT_EQ(events, c.rewarded);
}

INSTANTIATE_TEST_SUITE_P(Ends, EndTest, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(StandInTest, AnInterstitialClosesItselfAfterThreeSeconds) {
  auto ad = Interstitial();
  events.clear();
  ad->Show();
  Frames(1);
  EXPECT_EQ(events, Events{"opening"});
  auto up = AdStage::Current();
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(up->network, AdNetwork::ADMOB);
  EXPECT_EQ(up->kind, AdKind::Interstitial);
  // One frame has already passed, so this stops one frame before the ad's end, and the two frames
  // that follow go one frame past it.
  RunSeconds(AdStage::kInterstitialSeconds - 2 * kFrame);
  EXPECT_TRUE(AdStage::Current().has_value());
  RunSeconds(2 * kFrame);
  EXPECT_FALSE(AdStage::Current().has_value());
  EXPECT_EQ(events, (Events{"opening", "closed"}));
}

TEST_F(StandInTest, ClosingARewardedVideoEarlyIsASkipAndItsOpeningStillComesFirst) {
  auto ad = Rewarded();
  ad->Show();
  // No frame is run between this call and the comparison, so Close() itself hands over the waiting
  // opening and then the close, in that order.
  AdStage::Close();  // before the frame that would deliver the opening
  EXPECT_EQ(events, (Events{"opening", "closed"}));
  // Runs past the time at which the video would have finished, to show that its reward does not
  // turn up after the skip.
  RunSeconds(AdStage::kRewardedSeconds + kFrame);
  EXPECT_EQ(events, (Events{"opening", "closed"})) << "nothing more arrives after the close";
}

TEST_F(StandInTest, TheCountdownRunsOnUnscaledTime) {
  // On scaled time, two seconds would take only 0.02 off the countdown, far outside the tolerance
  // of two frames.
  engine::Time::SetTimeScale(0.01f);
  auto ad = Rewarded();
  ad->Show();
  RunSeconds(2.0);
  auto up = AdStage::Current();
  ASSERT_TRUE(up.has_value());
  EXPECT_NEAR(up->secondsLeft, AdStage::kRewardedSeconds - 2.0, 2 * kFrame);
}

TEST_F(StandInTest, InTheWindowTheRewardIsEarnedAtTheEndAndThePlayerCloses) {
  // With auto-close off, a finished ad stays up until Close() is called, as it does for a player
  // in the window.
  AdStage::SetAutoClose(false);
  auto ad = Rewarded();
  ad->Show();
  RunSeconds(AdStage::kRewardedSeconds + kFrame);
  EXPECT_EQ(events, (Events{"opening", "reward coins"}));
  auto up = AdStage::Current();
  ASSERT_TRUE(up.has_value()) << "it waits for the close button";
  EXPECT_TRUE(up->watched);
  EXPECT_EQ(up->secondsLeft, 0);
  // The reward was delivered at the end of the video, so closing now adds only "closed" and is not
  // treated as a skip.
  AdStage::Close();
  EXPECT_EQ(events, (Events{"opening", "reward coins", "closed"}));

  auto inter = Interstitial();
  events.clear();
  inter->Show();
  // Twice its usual time: without auto-close, the countdown alone never takes an interstitial
  // down.
  RunSeconds(AdStage::kInterstitialSeconds * 2);
  EXPECT_TRUE(AdStage::Current().has_value()) << "an interstitial in the window stays until closed";
  AdStage::Close();
  EXPECT_EQ(events, (Events{"opening", "closed"}));
}

TEST_F(StandInTest, AShowWhileAnotherAdIsUpFailsToShow) {
  auto first = Rewarded();
  // Loaded before the first is shown, since Rewarded() would otherwise clear the opening from the
  // list and run the first ad's time down.
  auto second = Rewarded();
  AdStage::Mark();
  first->Show();
  second->Show();
  Frames(1);
  EXPECT_EQ(events, (Events{"opening", "failed to show: Another ad is already showing"}));
  // The refused show does not count, so two calls to Show() give one appearance.
  EXPECT_EQ(AdStage::CountSinceMark(AdNetwork::ADMOB, AdKind::Rewarded), 1);
}

TEST_F(StandInTest, MisbehavingNetworksReportRewardsTheyShouldNot) {
  AdStage::SetDoubleReward(AdNetwork::ADMOB, true);
  auto ad = Rewarded();
  ad->Show();
  RunSeconds(AdStage::kRewardedSeconds + kFrame);
  EXPECT_EQ(events, (Events{"opening", "reward coins", "reward coins", "closed"}));

  AdStage::SetDoubleReward(AdNetwork::ADMOB, false);
  AdStage::SetRewardAfterFailedShow(AdNetwork::ADMOB, true);
  AdStage::SetEnd(AdNetwork::ADMOB, AdEnd::Fail);
  // Making this ad clears the list, so the comparison below sees only the failing show: its error
  // first, then the reward that follows it.
  auto failing = Rewarded();
  failing->Show();
  Frames(1);
  EXPECT_EQ(events, (Events{"failed to show: The ad failed to show", "reward coins"}));
}

// ---------------------------------------------------------------- what the window and the runner read

TEST_F(StandInTest, CountsSinceAMarkAndTheOpenCloseHook) {
  std::vector<std::string> hook;
  const int id = AdStage::AddListener([&](const FullScreenAd& ad, bool opened) {
    hook.push_back(std::string(ToString(ad.network)) + " " + std::string(ToString(ad.kind)) + (opened ? " up" : " down"));
  });
  auto first = Interstitial();
  first->Show();
  RunSeconds(AdStage::kInterstitialSeconds + kFrame);
  // Falls between the two shows, so the count since the mark is 1 while the total is 2. The mark
  // does not touch the listener, which reports all four changes.
  AdStage::Mark();
  auto second = Interstitial();
  second->Show();
  RunSeconds(AdStage::kInterstitialSeconds + kFrame);
  EXPECT_EQ(AdStage::CountSinceMark(AdNetwork::ADMOB, AdKind::Interstitial), 1);
  EXPECT_EQ(AdStage::CountTotal(AdNetwork::ADMOB, AdKind::Interstitial), 2);
  EXPECT_EQ(AdStage::CountSinceMark(AdNetwork::PLINTH, AdKind::Interstitial), 0);
  EXPECT_EQ(hook, (std::vector<std::string>{"ADMOB interstitial up", "ADMOB interstitial down", "ADMOB interstitial up",
                                             "ADMOB interstitial down"}));
  // The lambda refers to the local `hook`, which is gone when the test body returns, so the
  // listener has to be taken off first.
  AdStage::RemoveListener(id);
}

TEST_F(StandInTest, BannersShowWhereTheyWereAskedAndCountEachAppearance) {
  auto banner = std::make_shared<admob::BannerView>("unit", admob::AdSize::Leaderboard, admob::AdPosition::BottomLeft);
  banner->LoadAd({});
  // A banner needs no Show() call: it appears by itself once its load is done.
  EXPECT_TRUE(AdStage::Banners().empty()) << "not loaded yet";
  RunSeconds(AdStage::kLoadSeconds + kFrame);
  auto banners = AdStage::Banners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].place, BannerPlace::BottomLeft);
  EXPECT_EQ(banners[0].size, BannerSizeClass::Leaderboard);
  banner->Hide();
  EXPECT_TRUE(AdStage::Banners().empty());
  banner->Show();
  // The load made the first appearance and Show() after Hide() the second. Hiding does not count,
  // nor does it take one off.
  EXPECT_EQ(AdStage::CountTotal(AdNetwork::ADMOB, AdKind::Banner), 2);
  banner->Destroy();
  banner->Show();
  EXPECT_TRUE(AdStage::Banners().empty()) << "a destroyed banner stays gone";

  auto& is = ironsource::IronSource::Agent();
  is.init("key");
  is.loadBanner(ironsource::IronSourceBannerSize::BANNER, ironsource::IronSourceBannerPosition::TOP);
  RunSeconds(AdStage::kLoadSeconds + kFrame);
  banners = AdStage::Banners();
  // One entry again means the destroyed AdMob banner is still gone and entry 0 is IronSource's.
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].network, AdNetwork::IRONSOURCE);
  EXPECT_EQ(banners[0].place, BannerPlace::Top);
}

TEST_F(StandInTest, ANewHiddenBannerStaysHiddenWhenItLoads) {
  auto banner = std::make_shared<admob::BannerView>("unit", admob::AdSize::Banner, admob::AdPosition::Top);
  // Hide() before the load is remembered, so the banner ends up loaded but not on screen. The two
  // states are separate.
  banner->Hide();
  banner->LoadAd({});
  RunSeconds(AdStage::kLoadSeconds + kFrame);
  EXPECT_TRUE(banner->loaded());
  EXPECT_TRUE(AdStage::Banners().empty());
}

TEST_F(StandInTest, NamesForTheScenarioRunner) {
  // Names must match exactly, case included: networks are in capitals, kinds and ends in small
  // letters. Anything else gives an empty result, not a default.
  EXPECT_EQ(ParseAdNetwork("KAVOADS"), AdNetwork::KAVOADS);
  EXPECT_EQ(ParseAdNetwork("admob"), std::nullopt);
  EXPECT_EQ(ParseAdKind("rewarded"), AdKind::Rewarded);
  EXPECT_EQ(ParseAdKind("Banner"), std::nullopt);
  EXPECT_EQ(ParseAdEnd("skip"), AdEnd::Skip);
  EXPECT_EQ(ParseAdEnd("finished"), std::nullopt);
}

// ---------------------------------------------------------------- IronSource keeps its rewarded video

TEST_F(StandInTest, IronSourceKeepsARewardedVideoAvailableByItself) {
  std::vector<bool> availability;
  ironsource::IronSourceEvents::onRewardedVideoAvailabilityChangedEvent.Subscribe([&](bool a) { availability.push_back(a); });
  // Switched off before init, because the agent starts fetching a video by itself from then on;
  // this test makes no load call anywhere.
  AdStage::SetFill(AdNetwork::IRONSOURCE, false);
  auto& is = ironsource::IronSource::Agent();
  is.init("key");
  RunSeconds(2.0);
  EXPECT_FALSE(is.isRewardedVideoAvailable());
  // The event reports changes only. The video was unavailable to begin with, so two seconds
  // without fill produce no report.
  EXPECT_TRUE(availability.empty()) << "no change to report";
  AdStage::SetFill(AdNetwork::IRONSOURCE, true);
  RunSeconds(AdStage::kLoadSeconds + kFrame);
  EXPECT_TRUE(is.isRewardedVideoAvailable());
  is.showRewardedVideo();
  EXPECT_FALSE(is.isRewardedVideoAvailable());
  // The video's own length, then a fresh load, plus two frames for the handovers.
  RunSeconds(AdStage::kRewardedSeconds + AdStage::kLoadSeconds + 2 * kFrame);
  EXPECT_TRUE(is.isRewardedVideoAvailable()) << "loaded again after the show";
  // In order: loaded when fill returned, used up by the show, loaded again afterwards.
  EXPECT_EQ(availability, (std::vector<bool>{true, false, true}));
}

// ---------------------------------------------------------------- Plinth Ads

class PlinthRecorder : public engine::Component, public plinth::IPlinthAdsListener {
 public:
  // Being a component as well as a listener, the recorder can be destroyed along with its object,
  // which the end of the next test relies on.
  void OnPlinthAdsReady(std::string p) override { seen.push_back("ready " + p); }
  void OnPlinthAdsDidError(std::string m) override { seen.push_back("error " + m); }
  void OnPlinthAdsDidStart(std::string p) override { seen.push_back("start " + p); }
  void OnPlinthAdsDidFinish(std::string p, plinth::ShowResult r) override {
    seen.push_back("finish " + p + " " + std::string(plinth::ToString(r)));
  }
  std::vector<std::string> seen;
};

TEST_F(StandInTest, PlinthPlacementsAreLoadedShownAndReported) {
  PlinthRecorder* listener = nullptr;
  engine.CreateScene("s", [&](engine::Scene& s) { listener = &s.CreateObject("l").AddComponent<PlinthRecorder>(); });
  plinth::Advertisement::AddListener(listener);
  // Loading before Initialize is reported to the listener as an error, and that too waits for the
  // next frame.
  plinth::Advertisement::Load("video");
  Frames(1);
  EXPECT_EQ(listener->seen, std::vector<std::string>{"error Plinth Ads is not initialized: cannot load video"});
  listener->seen.clear();

  plinth::Advertisement::Initialize("game", true);
  plinth::Advertisement::Load("rewardedVideo");
  RunSeconds(AdStage::kLoadSeconds + kFrame);
  EXPECT_TRUE(plinth::Advertisement::IsReady("rewardedVideo"));
  // Readiness belongs to a placement: loading one leaves the other unready.
  EXPECT_FALSE(plinth::Advertisement::IsReady("video"));
  std::vector<std::string> results;
  // The outcome goes two ways, to this call's own callback and to the registered listener, and
  // both are checked.
  plinth::Advertisement::Show("rewardedVideo", {[&](plinth::ShowResult r) { results.emplace_back(plinth::ToString(r)); }});
  EXPECT_FALSE(plinth::Advertisement::IsReady("rewardedVideo"));
  RunSeconds(AdStage::kRewardedSeconds + kFrame);
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"ready rewardedVideo", "start rewardedVideo", "finish rewardedVideo Finished"}));
  EXPECT_EQ(results, std::vector<std::string>{"Finished"});

  // A destroyed listener is not called again.
  engine.Destroy(&listener->gameObject());
  // Gives the destruction a frame to take effect. `listener` must not be read from here on; the
  // load below completes and would notify it if it were still called.
  Frames(1);
  plinth::Advertisement::Load("video");
  RunSeconds(AdStage::kLoadSeconds + kFrame);
  EXPECT_TRUE(plinth::Advertisement::IsReady("video"));
}

TEST_F(StandInTest, PlinthShowingAnUnreadyPlacementFails) {
  plinth::Advertisement::Initialize("game", false);
  std::vector<std::string> results;
  // Initialized but never loaded, so the show fails. Even then the callback comes with the next
  // frame and not inside Show().
  plinth::Advertisement::Show("rewardedVideo", {[&](plinth::ShowResult r) { results.emplace_back(plinth::ToString(r)); }});
  EXPECT_TRUE(results.empty());
  Frames(1);
  EXPECT_EQ(results, std::vector<std::string>{"Failed"});
  EXPECT_FALSE(AdStage::Current().has_value());
}

}  // namespace
