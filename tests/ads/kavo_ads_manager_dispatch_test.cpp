// Dispatch by priority list against the stand-in networks: which lines are written, which
// network puts its ad on screen, and that the shown network's ad is loaded again one second of
// game time after the show (also while the pause slows time to 0.01).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/kavo_ads_manager.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "engine/time/time.h"
#include "sdks/ad_stage.h"
#include "sdks/ironsource_ads.h"
#include "sdks/native_popup.h"
#include "sdks/plinth_ads.h"
#include "tests/ads/ads_fixture.h"

namespace {

using namespace kavo;
using N = AdNetworkName;
using P = PlaceholderName;
using rescue::testing::AllIds;
using rescue::testing::Records;

// Feeds one show request at a time to the manager and checks what it writes, what reaches the
// screen and when the next ad is in. The fixture first loads the chosen networks and marks the log
// and the ad stage, so assertions see the request alone. One table walks priority lists, a second
// measures the reload delay, and the last two tests cover the house interstitial and overlapping
// requests. The order is fill, initialise, wait for loads, mark, then show.
const std::string kNotFound = " Not Found Write in Json Server File or in Code";
// The popup's own message is the part after "Native alert: "; the table test looks for that
// shorter text on the popup itself.
const std::string kAlert = "Native alert: Rewarded video not available, Try again later.";
// kI + "Adnetwork APPLOVIN" + kNotFound reads "ShowInterstitial(): Adnetwork APPLOVIN Not Found
// Write in ...", so kNotFound brings its own leading space. These strings must stay above kCases,
// which is built from them during static initialisation in order of definition.
const std::string kI = "ShowInterstitial(): ";
const std::string kR = "ShowRewardedVideo(): ";

struct DispatchCase {
  // Becomes part of the gtest test name, so it has to be unique in the table and made of letters
  // and digits.
  const char* name;
  bool rewarded;
  P placeholder;
  // Installed as both the interstitial and the rewarded list; the flag above decides which of the
  // two the request walks.
  std::vector<N> list;
  std::set<N> ready;                // networks with an ad loaded when the request comes
  std::vector<std::string> lines;   // written by the request itself
  std::optional<N> shown;           // the network whose ad went on screen
};

// "Found" is written before readiness is known, so a network that has no ad still leaves that
// line. With {ADMOB, PLINTH, IRONSOURCE} and the last two ready, the lines are ADMOB Found, PLINTH
// Found, and the walk stops there. A name without an adapter is passed over for interstitials but
// ends a rewarded request, with no alert. The alert belongs to a rewarded list walked to its end,
// an empty one included; a missing placeholder gets just its own line.
const DispatchCase kCases[] = {
    {"FacebookIsSkippedSilently", false, P::GamePlayFail, {N::FACEBOOK, N::ADMOB}, {N::ADMOB},
     {kI + "PlaceholderName GamePlayFail Found", kI + "Adnetwork ADMOB Found"}, N::ADMOB},
    {"AnInterstitialNameWithoutAdapterPassesOn", false, P::GamePlayFail, {N::APPLOVIN, N::IRONSOURCE}, {N::IRONSOURCE},
     {kI + "PlaceholderName GamePlayFail Found", kI + "Adnetwork APPLOVIN" + kNotFound, kI + "Adnetwork IRONSOURCE Found"},
     N::IRONSOURCE},
    {"TheFirstReadyNetworkShows", false, P::GamePlayFail, {N::ADMOB, N::PLINTH, N::IRONSOURCE}, {N::PLINTH, N::IRONSOURCE},
     {kI + "PlaceholderName GamePlayFail Found", kI + "Adnetwork ADMOB Found", kI + "Adnetwork PLINTH Found"}, N::PLINTH},
    {"TheHouseInterstitialServesLast", false, P::PauseBtn, {N::ADMOB, N::PLINTH, N::IRONSOURCE, N::KAVOADS}, {N::KAVOADS},
     {kI + "PlaceholderName PauseBtn Found", kI + "Adnetwork ADMOB Found", kI + "Adnetwork PLINTH Found",
      "Plinth Ad not available", kI + "Adnetwork IRONSOURCE Found",
      "Iron source Interstitial Ad Not Ready. Requesting again ...", kI + "Adnetwork KAVOADS Found"},
     N::KAVOADS},
    {"AnInterstitialListUsedUpShowsNothing", false, P::GamePlayFail, {N::KAVOADS, N::NONE}, {},
     {kI + "PlaceholderName GamePlayFail Found", kI + "Adnetwork KAVOADS Found", "KavoAd Ad not available",
      kI + "Adnetwork NONE" + kNotFound},
     std::nullopt},
    {"AnEmptyInterstitialList", false, P::GamePlayFail, {}, {N::ADMOB}, {kI + "PlaceholderName GamePlayFail Found"},
     std::nullopt},
    {"AMissingInterstitialPlaceholder", false, P::LvlSelectNext, {N::ADMOB}, {N::ADMOB},
     {kI + "PlaceholderName LvlSelectNext" + kNotFound}, std::nullopt},
    {"ARewardedNameWithoutAdapterEndsTheRequest", true, P::MainMenuRewarded, {N::KAVOADS, N::ADMOB}, {N::ADMOB},
     {kR + "PlaceholderName MainMenuRewarded Found", kR + "Adnetwork KAVOADS" + kNotFound}, std::nullopt},
    {"NoRewardedVideoAnywhereAlertsThePlayer", true, P::MainMenuRewarded, {N::ADMOB, N::IRONSOURCE}, {},
     {kR + "PlaceholderName MainMenuRewarded Found", kR + "Adnetwork ADMOB Found", kR + "Adnetwork IRONSOURCE Found",
      "Iron Spurce Rewarded Not available. Requesting again....", kAlert},
     std::nullopt},
    {"ARewardedVideoFromTheSecondNetwork", true, P::MainMenuRewarded, {N::FACEBOOK, N::PLINTH, N::ADMOB}, {N::ADMOB},
     {kR + "PlaceholderName MainMenuRewarded Found", kR + "Adnetwork PLINTH Found", "Plinth Rewarded Ad not available",
      kR + "Adnetwork ADMOB Found"},
     N::ADMOB},
    {"IronSourceRewarded", true, P::MainMenuRewarded, {N::IRONSOURCE}, {N::IRONSOURCE},
     {kR + "PlaceholderName MainMenuRewarded Found", kR + "Adnetwork IRONSOURCE Found"}, N::IRONSOURCE},
    {"AnEmptyRewardedListAlerts", true, P::MainMenuRewarded, {}, {N::ADMOB},
     {kR + "PlaceholderName MainMenuRewarded Found", kAlert}, std::nullopt},
    {"AMissingRewardedPlaceholderDoesNotAlert", true, P::RewardedLocation3, {N::ADMOB}, {},
     {kR + "PlaceholderName RewardedLocation3" + kNotFound}, std::nullopt},
};

// Shared by the table tests and the single tests below, so that they start from the same loaded
// and marked state.
class DispatchTest : public rescue::testing::AdsTest {
 public:
  // The networks initialised with `list` on the test placeholders; only those in `ready` fill.
  KavoAdsManager& Ready(const std::vector<N>& list, const std::set<N>& ready) {
    // Fill has to be set before the networks are initialised, because initialising already
    // requests the first ads.
    sdks::AdStage::SetFill(sdks::AdNetwork::ADMOB, ready.count(N::ADMOB) > 0);
    sdks::AdStage::SetFill(sdks::AdNetwork::PLINTH, ready.count(N::PLINTH) > 0);
    sdks::AdStage::SetFill(sdks::AdNetwork::IRONSOURCE, ready.count(N::IRONSOURCE) > 0);
    KavoAdsManager& m = Configured(AllIds(), Records(list, list));
    m.IntializeAdnetworks();
    // The house interstitial has no fill switch here; its stock arrives through the controller's
    // loaded callback, called directly with two default-built apps.
    if (ready.count(N::KAVOADS)) CrossPromoInterstitial::Instance()->CrossPromotionServerController__onInterstitialLoaded(std::vector<AppDetails>(2));
    // One frame beyond the load time, so that the first loads have finished before fill is raised
    // for everybody; raised earlier, it could make an unready network ready.
    RunSeconds(sdks::AdStage::kLoadSeconds + kFrame);
    // From now on every load fills, so that the reload can be seen.
    for (sdks::AdNetwork n : sdks::kStandInNetworks) sdks::AdStage::SetFill(n, true);
    // Marking comes last, which keeps the lines and shows of the start-up out of what the tests
    // count.
    log->Mark();
    sdks::AdStage::Mark();
    return m;
  }

  // Whether the network has its ad of that kind loaded now.
  bool Loaded(N network, bool rewarded) {
    // The ADMOB branch dereferences the manager's ad objects, so call this after Ready(), which
    // configures all ids. KAVOADS falls to the default and reports false whatever its stock.
    switch (network) {
      case N::ADMOB:
        return rewarded ? manager->admobRewarded()->IsLoaded() : manager->admobInterstitial()->IsLoaded();
      case N::PLINTH: return sdks::plinth::Advertisement::IsReady(rewarded ? "rewardedVideo" : "video");
      case N::IRONSOURCE:
        return rewarded ? sdks::ironsource::IronSource::Agent().isRewardedVideoAvailable()
                        : sdks::ironsource::IronSource::Agent().isInterstitialReady();
      default: return false;
    }
  }
};

class DispatchTableTest : public DispatchTest, public ::testing::WithParamInterface<DispatchCase> {};

// Checks the same request from several sides: the lines, the shows per network, the popup and the
// payment.
TEST_P(DispatchTableTest, WalksTheListInOrder) {
  const DispatchCase& c = GetParam();
  KavoAdsManager& m = Ready(c.list, c.ready);
  int paid = 0;
  if (c.rewarded) {
    m.ShowRewardedVideo(c.placeholder, [&](std::string, std::string) { ++paid; });
  } else {
    m.ShowInterstitial(c.placeholder);
  }
  // Compared before any frame runs, so lines written later, by a reload for instance, cannot mix
  // in.
  EXPECT_EQ(ManagerLines(), c.lines);
  const sdks::AdKind kind = c.rewarded ? sdks::AdKind::Rewarded : sdks::AdKind::Interstitial;
  // The networks that should stay dark are counted too, so a request that shows two ads fails even
  // when the right one is among them.
  for (sdks::AdNetwork n : {sdks::AdNetwork::ADMOB, sdks::AdNetwork::PLINTH, sdks::AdNetwork::IRONSOURCE, sdks::AdNetwork::KAVOADS}) {
    const bool expected = c.shown && ToString(*c.shown) == ToString(n);
    EXPECT_EQ(sdks::AdStage::CountSinceMark(n, kind), expected ? 1 : 0) << ToString(n);
  }
  // The expectation is derived from the row's lines, which ties the log to the popup: one without
  // the other fails.
  const bool alerted = std::find(c.lines.begin(), c.lines.end(), kAlert) != c.lines.end();
  EXPECT_EQ(sdks::NativePopup::ShownSinceMark("Rewarded video not available, Try again later."), alerted);
  EXPECT_EQ(sdks::NativePopup::CreatedCount(), alerted ? 1 : 0);
  // The reward is due when the video has run its length, so the callback count is read one frame
  // after that.
  RunSeconds(sdks::AdStage::kRewardedSeconds + kFrame);
  // Groups as (rewarded && shown) ? 1 : 0, so an interstitial row or an unanswered request must
  // pay nothing.
  EXPECT_EQ(paid, c.rewarded && c.shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Lists, DispatchTableTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

struct ReloadCase {
  const char* name;
  bool rewarded;
  N network;
  // Game seconds per real second: at 0.01 the one-second delay takes 100 real seconds.
  float timeScale;
};

const ReloadCase kReloads[] = {
    {"AdmobInterstitial", false, N::ADMOB, 1.0f},
    {"PlinthInterstitial", false, N::PLINTH, 1.0f},
    {"IronSourceInterstitial", false, N::IRONSOURCE, 1.0f},
    {"PlinthRewarded", true, N::PLINTH, 1.0f},
    {"AdmobInterstitialUnderThePause", false, N::ADMOB, 0.01f},
    {"PlinthRewardedUnderThePause", true, N::PLINTH, 0.01f},
};

class ReloadTest : public DispatchTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTest, TheShownNetworkLoadsAgainOneSecondOfGameTimeLater) {
  const ReloadCase& c = GetParam();
  // With a single network in the list, no other one can take the show.
  KavoAdsManager& m = Ready({c.network}, {c.network});
  engine::Time::SetTimeScale(c.timeScale);
  if (c.rewarded) {
    m.ShowRewardedVideo(P::MainMenuRewarded, {});
  } else {
    m.ShowInterstitial(P::PauseBtn);
  }
  // Without this, an ad that was never used up would satisfy the final check with no reload at
  // all.
  ASSERT_FALSE(Loaded(c.network, c.rewarded)) << "the show used the ad up";
  const double reloadAt = 1.0 / c.timeScale;  // unscaled seconds
  // Stops three frames short of the due moment; the six frames that follow end three beyond it,
  // which leaves room for frame rounding on both sides.
  RunSeconds(reloadAt + sdks::AdStage::kLoadSeconds - 3 * kFrame);
  EXPECT_FALSE(Loaded(c.network, c.rewarded)) << "not asked for before one second of game time";
  RunSeconds(6 * kFrame);
  EXPECT_TRUE(Loaded(c.network, c.rewarded)) << "asked for at one second of game time";
}

INSTANTIATE_TEST_SUITE_P(Reloads, ReloadTest, ::testing::ValuesIn(kReloads),
                         [](const ::testing::TestParamInfo<ReloadCase>& info) { return std::string(info.param.name); });

TEST_F(DispatchTest, TheHouseInterstitialKeepsItsOwnCount) {
  KavoAdsManager& m = Ready({N::KAVOADS}, {N::KAVOADS});  // two apps: about two shows each
  CrossPromoInterstitial* house = CrossPromoInterstitial::Instance();
  // Four shows use up the stock of two apps, and each is hidden before the next request so that it
  // does not meet one still on screen.
  for (int i = 0; i < 4; ++i) {
    m.ShowInterstitial(P::GamePlayFail);
    house->hideInterstitial();
  }
  EXPECT_EQ(sdks::AdStage::CountSinceMark(sdks::AdNetwork::KAVOADS, sdks::AdKind::Interstitial), 4);
  // Longer than the one-second delay after which the other networks ask for a new ad.
  RunSeconds(2.0);
  // Drops the lines of the four successful shows, leaving those of the fifth request to compare.
  log->Mark();
  m.ShowInterstitial(P::GamePlayFail);
  EXPECT_EQ(ManagerLines(), (std::vector<std::string>{kI + "PlaceholderName GamePlayFail Found", kI + "Adnetwork KAVOADS Found",
                                                       "KavoAd Ad not available"}))
      << "no reload: the cross promotion manages its own content";
}

// The first request uses up ADMOB's ad, so the second finds ADMOB empty and moves on to PLINTH.
// PLINTH has an ad, hence no "not available" line, yet nothing more reaches the screen.
TEST_F(DispatchTest, ASecondRequestWhileAnAdIsUpIsDispatchedTheSameWay) {
  KavoAdsManager& m = Ready({N::ADMOB, N::PLINTH}, {N::ADMOB, N::PLINTH});
  m.ShowInterstitial(P::GamePlayFail);
  m.ShowInterstitial(P::GamePlayFail);
  EXPECT_EQ(ManagerLines(), (std::vector<std::string>{kI + "PlaceholderName GamePlayFail Found", kI + "Adnetwork ADMOB Found",
                                                       kI + "PlaceholderName GamePlayFail Found", kI + "Adnetwork ADMOB Found",
                                                       kI + "Adnetwork PLINTH Found"}));
  // A frame passes before counting, so that a show put off to the next frame would be noticed.
  Frames(1);
  EXPECT_EQ(sdks::AdStage::CountSinceMark(sdks::AdNetwork::ADMOB, sdks::AdKind::Interstitial), 1);
  EXPECT_EQ(sdks::AdStage::CountSinceMark(sdks::AdNetwork::PLINTH, sdks::AdKind::Interstitial), 0)
      << "the network refuses a second full-screen ad while one is up";
}

}  // namespace
