// The network adapters against the stand-ins: the AdMob rewarded video from show to reload,
// PLINTH's finished and skipped shows, IronSource without a video, the banners around the house
// interstitial, and one payout per shown video whatever the network reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/kavo_ads_manager.h"
#include "analytics/kavo_analytics_manager.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "engine/app/log.h"
#include "engine/audio/audio.h"
#include "sdks/ad_stage.h"
#include "sdks/analytics_journal.h"
#include "sdks/ironsource_ads.h"
#include "sdks/plinth_ads.h"
#include "tests/ads/ads_fixture.h"

namespace {

using namespace kavo;
using N = AdNetworkName;
using P = PlaceholderName;
using rescue::testing::AllIds;
using rescue::testing::Records;
using Lines = std::vector<std::string>;

// The exact line Pay() writes for a completed video. A callback with another state would write a
// different PAID line, which Paid() does not count but Story() still shows.
constexpr const char* kPaid = "PAID incentivized_result_complete Kavo_rewardedReceiveReward";

// Starts the chosen networks on a disabled manager, so that each test drives the shows itself and
// finds just the lines that its own steps wrote.
class AdapterTest : public rescue::testing::AdsTest {
 public:
  AdapterTest() {
    sdks::AnalyticsJournal::Reset();
    // The audio pause is engine-wide state that the tests switch on, so it is cleared before and
    // after each of them.
    engine::Audio::SetPaused(false);
  }
  ~AdapterTest() override { engine::Audio::SetPaused(false); }

  // One list serves the interstitial and the rewarded placeholders. The banner is enabled in the
  // records, but none appears while the banner list is empty.
  KavoAdsManager& Networks(std::vector<N> list, std::vector<N> banner = {}) {
    KavoAdsManager& m = Configured(AllIds(), Records(list, list, std::move(banner), true));
    // The disabled manager does not start its networks by itself, so the step is called here,
    // after the ids and records are set.
    m.IntializeAdnetworks();
    // Lets the first ads finish loading, so a show right after this call finds them ready; the
    // extra frame delivers the loads that end exactly at the limit.
    RunSeconds(sdks::AdStage::kLoadSeconds + kFrame);
    // Both marks come after the loading, so the lines and the stage counts of the start-up do not
    // mix with those of the show.
    log->Mark();
    sdks::AdStage::Mark();
    return m;
  }
  // The callback writes a line of its own, so that its place among the manager's lines shows.
  static OnRewardedComplete Pay() {
    return [](std::string adState, std::string adTag) { engine::Log::Info("PAID " + adState + " " + adTag); };
  }
  // Walks the log once and keeps the callback's lines among the manager's in the order they were
  // written. That order is what shows a payout between the reward and the close. Native alerts are
  // not part of it.
  Lines Story() const {
    Lines out = ManagerLines();
    std::vector<std::string> withPaid;
    for (const auto& line : log->Lines()) {
      if (line.text.rfind("PAID ", 0) == 0) withPaid.push_back(line.text);
      const std::string prefix = "KavoLogsManager: KavoAdsManager: ";
      if (line.text.rfind(prefix, 0) == 0) withPaid.push_back(line.text.substr(prefix.size()));
    }
    return withPaid;
  }
  int Paid() const { return LogCount(kPaid); }
};

// ---------------------------------------------------------------- AdMob

TEST_F(AdapterTest, AnAdmobRewardedVideoWatchedToTheEnd) {
  engine.CreateScene("Splash", {});  // the analytics manager lives beside the ads manager
  KavoAdsManager& m = Networks({N::ADMOB});
  engine.Instantiate("analytics", [](engine::GameObject& o) { o.AddComponent<KavoAnalyticsManager>(); });
  sdks::AnalyticsJournal::Mark();
  log->Mark();
  // Kept to be compared with later ads and not to be followed, since the ad it points to is
  // replaced during the test.
  const auto* shown = m.admobRewarded();
  engine::Audio::SetPaused(true);  // as the app does while a full-screen ad is up
  m.ShowRewardedVideo(P::MainMenuRewarded, Pay());
  EXPECT_EQ(sdks::AnalyticsJournal::CountSinceMark("showAdmobRewardedAds"), 1);
  // One second until the new ad is requested, then its loading time. The video itself runs longer,
  // so the replacement is ready while the first is still playing.
  RunSeconds(1.0 + sdks::AdStage::kLoadSeconds + kFrame);
  EXPECT_NE(m.admobRewarded(), shown) << "a new rewarded ad one second of game time after the show";
  const auto* second = m.admobRewarded();
  EXPECT_TRUE(second->IsLoaded());
  EXPECT_TRUE(engine::Audio::paused()) << "still watching";
  // With a loading time of half a second, the run above took 1.5 seconds and one frame. Adding the
  // video's length less 1.5 ends one frame past the end of the video, where the reward and the
  // close have arrived.
  RunSeconds(sdks::AdStage::kRewardedSeconds - 1.5);
  EXPECT_FALSE(engine::Audio::paused()) << "the reward clears the audio pause";
  RunSeconds(1.0 + sdks::AdStage::kLoadSeconds + kFrame);
  EXPECT_NE(m.admobRewarded(), second) << "and another one second after the close";
  EXPECT_TRUE(m.admobRewarded()->IsLoaded());
  // The first loaded line belongs to the reload during the video and so comes before the reward.
  // The payout has to stand between the reward line and the closed line.
  EXPECT_EQ(Story(), (Lines{"ShowRewardedVideo(): PlaceholderName MainMenuRewarded Found",
                            "ShowRewardedVideo(): Adnetwork ADMOB Found", "HandleRewardedAdOpening event received",
                            "HandleRewardedAdLoaded event received", "HandleRewardedAdRewarded event received for 10 coins",
                            kPaid, "HandleRewardedAdClosed event received", "HandleRewardedAdLoaded event received"}));
  EXPECT_EQ(Paid(), 1);
}

TEST_F(AdapterTest, TwoAdmobVideosPayTheOneStoredCallbackTwice) {
  KavoAdsManager& m = Networks({N::ADMOB});
  m.ShowRewardedVideo(P::MainMenuRewarded, Pay());
  // Two seconds past the video cover the reload after the close: one second of delay and the
  // loading time.
  RunSeconds(sdks::AdStage::kRewardedSeconds + 2.0);
  m.ShowInterstitial(P::GamePlayFail);  // an interstitial in between pays nothing
  RunSeconds(sdks::AdStage::kInterstitialSeconds + kFrame);
  // The second video is asked for without a new callback: the stored one receives its reward.
  ASSERT_TRUE(m.admobRewarded()->IsLoaded());
  sdks::AdStage::Mark();
  EXPECT_TRUE(sdks::admob::MobileAds::initialized());
  // Calls the ad directly and not through the manager, which hands it out as const. The reward
  // that follows belongs to no show the manager started, so the payout count must stay at one.
  const_cast<sdks::admob::RewardedAd*>(m.admobRewarded())->Show();
  RunSeconds(sdks::AdStage::kRewardedSeconds + kFrame);
  EXPECT_EQ(Paid(), 1) << "an ad shown behind the manager's back is not its video";
  RunSeconds(1.0 + sdks::AdStage::kLoadSeconds + kFrame);  // reloaded after that close
  // Going through the manager again makes the reward count: one payout from the first video and
  // one from this, two in all.
  m.ShowRewardedVideo(P::MainMenuRewarded, Pay());
  RunSeconds(sdks::AdStage::kRewardedSeconds + kFrame);
  EXPECT_EQ(Paid(), 2);
}

TEST_F(AdapterTest, AnAdmobInterstitialIsCountedInAnalytics) {
  KavoAdsManager& m = Networks({N::ADMOB});
  engine.Instantiate("analytics", [](engine::GameObject& o) { o.AddComponent<KavoAnalyticsManager>(); });
  sdks::AnalyticsJournal::Mark();
  // No frame runs between the show and the checks, so the analytics event has to be sent within
  // the call itself.
  m.ShowInterstitial(P::GamePlayFail);
  EXPECT_EQ(sdks::AnalyticsJournal::CountSinceMark("showAdmobInterstitial"), 1);
  EXPECT_EQ(sdks::AdStage::CountSinceMark(sdks::AdNetwork::ADMOB, sdks::AdKind::Interstitial), 1);
}

// ---------------------------------------------------------------- PLINTH

struct PlinthCase {
  const char* name;
  // False sends the row through ShowInterstitial(), where a finished video must not pay.
  bool rewarded;
  sdks::AdEnd end;
  Lines lines;  // after the walk's own lines (the reload one second after the show comes back ready at 1.5 s)
  int paid;
  // Audio is paused before the show. A finished video clears the pause, for the interstitial too,
  // while a skipped or failed one leaves it set.
  bool audioPausedAfter;
};

// The ready line belongs to the reload 1.5 seconds after the show. A playing video ends later than
// that, so its finish line comes second; a failed show ends at once, so there the error and the
// finish come first.
const PlinthCase kPlinth[] = {
    {"RewardedFinished", true, sdks::AdEnd::Finish,
     {"Plinth ads: OnPlinthAdsReady rewardedVideo", "Plinth Ads: OnPlinthAdsDidFinish() rewardedVideoFinished", kPaid}, 1,
     false},
    {"RewardedSkipped", true, sdks::AdEnd::Skip,
     {"Plinth ads: OnPlinthAdsReady rewardedVideo", "Plinth Ads: OnPlinthAdsDidFinish() rewardedVideoSkipped"}, 0, true},
    {"RewardedFailed", true, sdks::AdEnd::Fail,
     {"Plinth ads: OnPlinthAdsDidError The ad failed to show", "Plinth Ads: OnPlinthAdsDidFinish() rewardedVideoFailed",
      "Plinth ads: OnPlinthAdsReady rewardedVideo"},
     0, true},
    {"VideoFinishedPaysNothing", false, sdks::AdEnd::Finish,
     {"Plinth ads: OnPlinthAdsReady video", "Plinth Ads: OnPlinthAdsDidFinish() videoFinished"}, 0, false},
};

class PlinthAdapterTest : public AdapterTest, public ::testing::WithParamInterface<PlinthCase> {};

TEST_P(PlinthAdapterTest, FinishAndSkip) {
  const PlinthCase& c = GetParam();
  KavoAdsManager& m = Networks({N::PLINTH});
  // Set after the ads have loaded and before the show, so it decides how the next show ends.
  sdks::AdStage::SetEnd(sdks::AdNetwork::PLINTH, c.end);
  // The records hold no entry for this placeholder, so no video starts. It still matters for the
  // interstitial row: with a callback waiting, a payout of zero shows that the finished
  // interstitial did not use it.
  m.ShowRewardedVideo(P::RewardedLocation3, Pay());  // a callback is stored either way
  log->Mark();
  engine::Audio::SetPaused(true);
  if (c.rewarded) {
    m.ShowRewardedVideo(P::MainMenuRewarded, Pay());
  } else {
    m.ShowInterstitial(P::GamePlayFail);
  }
  // Long enough for the whole video and for a reload, including the one that follows a failed
  // show.
  RunSeconds(sdks::AdStage::kRewardedSeconds + 1.0 + sdks::AdStage::kLoadSeconds + kFrame);
  Lines story = Story();
  // The erase below removes two lines and would be undefined on a shorter list, so the test has to
  // stop here.
  ASSERT_GE(story.size(), 2u);
  story.erase(story.begin(), story.begin() + 2);  // placeholder found, network tried
  EXPECT_EQ(story, c.lines);
  EXPECT_EQ(Paid(), c.paid);
  EXPECT_EQ(engine::Audio::paused(), c.audioPausedAfter);
}

INSTANTIATE_TEST_SUITE_P(Plinth, PlinthAdapterTest, ::testing::ValuesIn(kPlinth),
                         [](const ::testing::TestParamInfo<PlinthCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- IronSource

TEST_F(AdapterTest, IronSourceWithoutARewardedVideoAsksForNothing) {
  // Switched off before the networks start, so neither the first load nor the repeated request
  // brings a video.
  sdks::AdStage::SetFill(sdks::AdNetwork::IRONSOURCE, false);
  KavoAdsManager& m = Networks({N::IRONSOURCE});
  m.ShowRewardedVideo(P::MainMenuRewarded, Pay());
  // ManagerLines() and not Story(), because the native alert is the last expected line and Story()
  // leaves alerts out.
  EXPECT_EQ(ManagerLines(), (Lines{"ShowRewardedVideo(): PlaceholderName MainMenuRewarded Found",
                                   "ShowRewardedVideo(): Adnetwork IRONSOURCE Found",
                                   "Iron Spurce Rewarded Not available. Requesting again....",
                                   "Native alert: Rewarded video not available, Try again later."}));
  // Gives the repeated request time to answer; the stored callback must not be paid without a
  // video.
  RunSeconds(2.0);
  EXPECT_EQ(Paid(), 0);
}

TEST_F(AdapterTest, AnIronSourceRewardedVideoPaysOnItsRewardedEvent) {
  KavoAdsManager& m = Networks({N::IRONSOURCE});
  m.ShowRewardedVideo(P::MainMenuRewarded, Pay());
  // Covers the video and the load after it, so that the return to available is logged as well. Two
  // spare frames are added because two events follow each other.
  RunSeconds(sdks::AdStage::kRewardedSeconds + sdks::AdStage::kLoadSeconds + 2 * kFrame);
  EXPECT_EQ(Story(), (Lines{"ShowRewardedVideo(): PlaceholderName MainMenuRewarded Found",
                            "ShowRewardedVideo(): Adnetwork IRONSOURCE Found",
                            "Iron Source Rewarded Availability Status Changed: False", "Iron Source Rewarded Complete", kPaid,
                            "Iron Source Rewarded Availability Status Changed: True"}));
}

TEST_F(AdapterTest, AnIronSourceInterstitialThatIsNotReadyIsAskedForAgain) {
  // Fill is off while the start-up loads and on again before the show. The show therefore finds
  // nothing ready, and the request it makes is the one that succeeds.
  sdks::AdStage::SetFill(sdks::AdNetwork::IRONSOURCE, false);
  KavoAdsManager& m = Networks({N::IRONSOURCE});
  sdks::AdStage::SetFill(sdks::AdNetwork::IRONSOURCE, true);
  m.ShowInterstitial(P::GamePlayFail);
  RunSeconds(sdks::AdStage::kLoadSeconds + kFrame);
  EXPECT_TRUE(sdks::ironsource::IronSource::Agent().isInterstitialReady());
  EXPECT_EQ(ManagerLines().back(), "Iron source Interstitial Ad Loaded!!");
}

// ---------------------------------------------------------------- one payout per shown video

struct OnceCase {
  const char* name;
  N network;
  // The network reports the same reward twice: one report pays and the other is logged as ignored.
  bool doubleReward;
  // The network reports a reward although the show failed: nothing is paid and the report is
  // logged as ignored.
  bool rewardAfterFailedShow;
};

const OnceCase kOnce[] = {
    {"AdmobRewardReportedTwice", N::ADMOB, true, false},
    {"PlinthFinishReportedTwice", N::PLINTH, true, false},
    {"IronSourceRewardReportedTwice", N::IRONSOURCE, true, false},
    {"AdmobRewardAfterAFailedShow", N::ADMOB, false, true},
    {"PlinthFinishAfterAFailedShow", N::PLINTH, false, true},
    {"IronSourceRewardAfterAFailedShow", N::IRONSOURCE, false, true},
};

class OncePerVideoTest : public AdapterTest, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(OncePerVideoTest, AMisbehavingNetworkPaysAtMostOnce) {
  const OnceCase& c = GetParam();
  KavoAdsManager& m = Networks({c.network});
  // Translates the manager's network name into the stage's. Anything other than ADMOB and PLINTH
  // falls through to IRONSOURCE, so a new row with another network needs a branch of its own.
  const sdks::AdNetwork stage = c.network == N::ADMOB ? sdks::AdNetwork::ADMOB
                                : c.network == N::PLINTH ? sdks::AdNetwork::PLINTH
                                                         : sdks::AdNetwork::IRONSOURCE;
  sdks::AdStage::SetDoubleReward(stage, c.doubleReward);
  sdks::AdStage::SetRewardAfterFailedShow(stage, c.rewardAfterFailedShow);
  // The flag describes what happens after a failed show, so the show has to be made to fail as
  // well.
  if (c.rewardAfterFailedShow) sdks::AdStage::SetEnd(stage, sdks::AdEnd::Fail);
  m.ShowRewardedVideo(P::MainMenuRewarded, Pay());
  RunSeconds(sdks::AdStage::kRewardedSeconds + kFrame);
  // A double report gives one payout and one ignored line, a reward after a failed show gives none
  // and one. Checking both counts shows that the surplus report did arrive and was turned away.
  EXPECT_EQ(Paid(), c.doubleReward ? 1 : 0);
  EXPECT_EQ(LogCount("Reward ignored: "), 1) << ::testing::PrintToString(ManagerLines());
}

INSTANTIATE_TEST_SUITE_P(Once, OncePerVideoTest, ::testing::ValuesIn(kOnce),
                         [](const ::testing::TestParamInfo<OnceCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the requester is gone

class Requester : public engine::Component {
 public:
  // Points at a counter in the test body, which outlives this component, so the test can still
  // read it after the scene is gone. It has to be set before a request is made.
  int* paid = nullptr;
  // Names no owner, yet the callback captures this. Once the requester's scene is unloaded the
  // pointer is dead, so the manager must not call it then.
  void Ask() {
    KavoAdsManager::Instance()->ShowRewardedVideo(P::MainMenuRewarded, [this](std::string adState, std::string) {
      if (adState == KavoAdsManager::kRewardComplete) ++*paid;
    });
  }
  // Passes itself as the owner, so the reward depends on whether this component is alive and not
  // on which scene is loaded.
  void AskAsOwner() {
    KavoAdsManager::Instance()->ShowRewardedVideo(P::MainMenuRewarded, *this, [this](std::string, std::string) { ++*paid; });
  }
};

TEST_F(AdapterTest, ALateRewardAfterTheRequestersSceneWentDoesNothing) {
  engine.RegisterScene("Env", [](engine::Scene& s) { s.CreateObject("level"); });
  Networks({N::ADMOB});
  int paid = 0;
  Requester* requester = nullptr;
  engine.CreateScene("MainMenu", [&](engine::Scene& s) { requester = &s.CreateObject("UI_Controller").AddComponent<Requester>(); });
  requester->paid = &paid;
  requester->Ask();
  engine.LoadScene("Env");  // the player leaves while the video plays
  RunSeconds(sdks::AdStage::kRewardedSeconds + kFrame);
  // The count alone would also be zero if no reward had arrived; the log line checked next shows
  // that one came and was held back.
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(LogCount("Rewarded callback not called: whoever asked for the video is gone"), 1);
}

TEST_F(AdapterTest, ASceneThatLostItsCopyOfTheMakersRootStillGetsItsReward) {
  Networks({N::ADMOB});
  int paid = 0;
  Requester* requester = nullptr;
  // Every scene carries a copy of the maker's root first; the copy destroys itself on waking.
  engine.CreateScene("MainMenu", [&](engine::Scene& s) {
    s.CreateObject("KavoAllPlugins").AddComponent<KavoAdsManager>();
    requester = &s.CreateObject("UI_Controller").AddComponent<Requester>();
  });
  requester->paid = &paid;
  // Lets the copy of the manager go before the request, so the reward is asked for in a scene that
  // has already lost its root.
  Frames(1);
  requester->Ask();
  RunSeconds(sdks::AdStage::kRewardedSeconds + kFrame);
  // The requester itself is still alive, so the loss of another object in its scene must not count
  // as the requester being gone.
  EXPECT_EQ(paid, 1);
}

TEST_F(AdapterTest, ARewardForALiveNamedOwnerIsPaidAcrossSceneLoads) {
  engine.RegisterScene("Env", [](engine::Scene& s) { s.CreateObject("level"); });
  Networks({N::ADMOB});
  int paid = 0;
  Requester* wallet = nullptr;
  engine.Instantiate("wallet", [&](engine::GameObject& o) { wallet = &o.AddComponent<Requester>(); });
  // Keeps the wallet through the scene load below. Without it the owner would go with the old
  // scene and the reward would rightly be dropped.
  engine.DontDestroyOnLoad(&wallet->gameObject());
  wallet->paid = &paid;
  wallet->AskAsOwner();
  engine.LoadScene("Env");
  RunSeconds(sdks::AdStage::kRewardedSeconds + kFrame);
  EXPECT_EQ(paid, 1);
}

// ---------------------------------------------------------------- banners around the house interstitial

TEST_F(AdapterTest, TheHouseInterstitialHidesBothBannersAndShowsThemAgain) {
  // The house network serves the interstitials while AdMob holds the banner, so the two can be
  // watched separately.
  KavoAdsManager& m = Networks({N::KAVOADS}, {N::ADMOB});
  CrossPromoInterstitial* house = CrossPromoInterstitial::Instance();
  // Hands over three blank entries as if the cross-promotion server had delivered them, since the
  // house interstitial needs something to show.
  house->CrossPromotionServerController__onInterstitialLoaded(std::vector<AppDetails>(3));
  EXPECT_EQ(sdks::AdStage::Banners().size(), 1u);
  m.ShowInterstitial(P::GamePlayFail);
  EXPECT_TRUE(house->panelShowing());
  EXPECT_TRUE(sdks::AdStage::Banners().empty()) << "hidden for the house interstitial";
  house->hideInterstitial();
  EXPECT_EQ(sdks::AdStage::Banners().size(), 1u) << "shown again when it closes";

  // Hidden by the game: the house interstitial leaves it hidden on both ends.
  m.hideBanner();
  m.ShowInterstitial(P::GamePlayFail);
  house->hideInterstitial();
  EXPECT_TRUE(sdks::AdStage::Banners().empty());

  // Shown by the game again: the next house interstitial hides and shows it again.
  m.showBanner();
  ASSERT_EQ(sdks::AdStage::Banners().size(), 1u);
  m.ShowInterstitial(P::GamePlayFail);
  EXPECT_TRUE(sdks::AdStage::Banners().empty());
  house->hideInterstitial();
  EXPECT_EQ(sdks::AdStage::Banners().size(), 1u);
}

TEST_F(AdapterTest, TheIronSourceBannerIsHiddenAndDisplayedAroundTheHouseInterstitialToo) {
  KavoAdsManager& m = Networks({N::KAVOADS}, {N::IRONSOURCE});
  CrossPromoInterstitial* house = CrossPromoInterstitial::Instance();
  // A single entry is enough here; the last check counts one loaded line for it.
  house->CrossPromotionServerController__onInterstitialLoaded(std::vector<AppDetails>(1));
  ASSERT_EQ(sdks::AdStage::Banners().size(), 1u);
  EXPECT_EQ(sdks::AdStage::Banners()[0].network, sdks::AdNetwork::IRONSOURCE);
  m.ShowInterstitial(P::GamePlayFail);
  EXPECT_TRUE(sdks::AdStage::Banners().empty());
  // The banner comes back within this call, since no frame runs before the next check.
  house->hideInterstitial();
  EXPECT_EQ(sdks::AdStage::Banners().size(), 1u);
  EXPECT_EQ(LogCount("_onAdLoaded: Interstitial"), 1);
}

TEST_F(AdapterTest, TheBannerCallsReachTheAdmobBanner) {
  // The empty first list leaves the placeholders without networks, so nothing but the banner is on
  // the stage.
  KavoAdsManager& m = Networks({}, {N::ADMOB});
  ASSERT_EQ(sdks::AdStage::Banners().size(), 1u);
  m.hideBanner();
  EXPECT_TRUE(sdks::AdStage::Banners().empty());
  m.showBanner();
  EXPECT_EQ(sdks::AdStage::Banners().size(), 1u);
  m.destroyBanner();
  // Hiding keeps the banner and showing brings it back, but after a destroy there is nothing left
  // to show, so this call has to pass without effect.
  m.showBanner();
  EXPECT_TRUE(sdks::AdStage::Banners().empty()) << "destroyed for good";
}

}  // namespace
