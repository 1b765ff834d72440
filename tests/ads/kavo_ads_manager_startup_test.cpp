// Network initialisation: the failure table (each initialiser checks its own id, one failure
// does not stop the next), test mode's sample ids, which network serves the banner and where,
// and the whole road from a served document to initialised networks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/kavo_ads_manager.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "sdks/ad_stage.h"
#include "sdks/ad_stand_ins.h"
#include "sdks/admob_ads.h"
#include "sdks/ironsource_ads.h"
#include "sdks/plinth_ads.h"
#include "tests/ads/ads_fixture.h"

namespace {

using namespace kavo;
using N = AdNetworkName;
using rescue::testing::AllIds;
using rescue::testing::LoopbackServer;
using rescue::testing::Records;

const std::string kISBannerNotFirst = "Iron Source Banner ad not at No.1 in list";

struct InitCase {
  const char* name;
  // Edits a fully configured set of ids and records, so a row names just what differs from the
  // normal start.
  std::function<void(KavoAdNetworkIDS&, KavoAdType&)> change;
  std::vector<std::string> lines;
  // Filled by position and all of one type, so a swapped pair in a row compiles without complaint;
  // keep the order when adding a flag.
  bool admobSdk, admobBanner, admobInterstitial, admobRewarded, plinth, ironSource, ironSourceBanner;
};

// An id counts as empty both as "" and as nullopt. The ADMOB banner checks the enabled flag, then
// first place in the list, then its id, and writes one line for the first that fails. The
// IronSource banner depends on first place and on the app key, not on the enabled flag. An empty
// ADMOB app id holds back the SDK start but not the three ad objects.
const InitCase kInits[] = {
    {"EverythingConfiguredAdmobBanner", [](auto&, auto&) {}, {kISBannerNotFirst}, true, true, true, true, true, true, false},
    {"AdmobAppIdEmptyStopsOnlyTheSdk", [](auto& ids, auto&) { ids._admobAppID = ""; },
     {"Admob App Id empty", kISBannerNotFirst}, false, true, true, true, true, true, false},
    {"BannerDisabled", [](auto&, auto& t) { t._kavoBannerMediation._isEnabled = false; },
     {"Banner Ad Disbale", kISBannerNotFirst}, true, false, true, true, true, true, false},
    {"BannerLedByIronSourceEvenWhenDisabled",
     [](auto&, auto& t) {
       // Both conditions fail for ADMOB here, and the single line "Banner Ad Disbale" shows that
       // the flag is looked at before the list.
       t._kavoBannerMediation._isEnabled = false;
       t._kavoBannerMediation._adNetworkName = {N::IRONSOURCE, N::ADMOB};
     },
     {"Banner Ad Disbale"}, true, false, true, true, true, true, true},
    {"BannerLedByIronSourceAndEnabled",
     [](auto&, auto& t) { t._kavoBannerMediation._adNetworkName = {N::IRONSOURCE, N::ADMOB}; },
     {"Admob Banner Ad not at No.1 in list"}, true, false, true, true, true, true, true},
    {"EmptyBannerList", [](auto&, auto& t) { t._kavoBannerMediation._adNetworkName = {}; },
     {"Admob Banner Ad not at No.1 in list", kISBannerNotFirst}, true, false, true, true, true, true, false},
    {"AdmobBannerIdMissing", [](auto& ids, auto&) { ids._admobBannerID = std::nullopt; },
     {"AdmobBanner Id empty", kISBannerNotFirst}, true, false, true, true, true, true, false},
    {"AdmobInterstitialIdEmpty", [](auto& ids, auto&) { ids._admobInterstitialID = ""; },
     {"AdmobInterstitial ID Empty", kISBannerNotFirst}, true, true, false, true, true, true, false},
    {"AdmobRewardedIdEmpty", [](auto& ids, auto&) { ids._admobRewardedID = ""; },
     {"Admob Rewarded ID Empty", kISBannerNotFirst}, true, true, true, false, true, true, false},
    {"PlinthIdEmpty", [](auto& ids, auto&) { ids._plinthAppID = ""; }, {"Plinth Ads ID Empty", kISBannerNotFirst}, true,
     true, true, true, false, true, false},
    {"IronSourceKeyEmptySkipsItsBannerToo",
     [](auto& ids, auto& t) {
       // IronSource leads the list, so its banner would go up if the key were there. Without the
       // key the initialiser stops before its banner step, and the line about first place is
       // absent too.
       ids._ISAPPID = std::nullopt;
       t._kavoBannerMediation._adNetworkName = {N::IRONSOURCE};
     },
     {"Admob Banner Ad not at No.1 in list", "Iron Source App Id empty"}, true, false, true, true, true, false, false},
};

class InitTest : public rescue::testing::AdsTest, public ::testing::WithParamInterface<InitCase> {};

// Looks twice: directly after the call at what was created, and after the load time at what the
// SDKs did with it.
TEST_P(InitTest, EachInitialiserChecksItsOwnId) {
  const InitCase& c = GetParam();
  KavoAdNetworkIDS ids = AllIds();
  // The interstitial and rewarded lists are empty, yet their ads are expected to load:
  // initialisation follows the ids, not the priority lists.
  KavoAdType records = Records({}, {}, {N::ADMOB}, true);
  c.change(ids, records);
  KavoAdsManager& m = Configured(ids, records);
  m.IntializeAdnetworks();
  // The whole vector is compared, so a surplus line or a different order fails as well.
  EXPECT_EQ(ManagerLines(), c.lines);
  EXPECT_EQ(sdks::admob::MobileAds::initialized(), c.admobSdk);
  EXPECT_EQ(m.admobBanner() != nullptr, c.admobBanner);
  EXPECT_EQ(m.admobInterstitial() != nullptr, c.admobInterstitial);
  EXPECT_EQ(m.admobRewarded() != nullptr, c.admobRewarded);
  EXPECT_EQ(sdks::plinth::Advertisement::isInitialized(), c.plinth);
  EXPECT_EQ(sdks::ironsource::IronSource::Agent().initialized(), c.ironSource);
  // Holds in all rows: a missing network id does not keep the cross promotion from being
  // subscribed.
  EXPECT_TRUE(m.crossPromotionSubscribed());

  // What was asked for loads: the ids reached the SDKs, the placements and banners were requested.
  RunSeconds(sdks::AdStage::kLoadSeconds + kFrame);
  // The ad object is null in the rows that expect none, so it is touched under this guard.
  if (c.admobInterstitial) {
    EXPECT_TRUE(m.admobInterstitial()->IsLoaded());
    EXPECT_EQ(m.admobInterstitial()->adUnitId(), "inter");
  }
  if (c.admobRewarded) {
    EXPECT_TRUE(m.admobRewarded()->IsLoaded());
  }
  // One PLINTH id stands behind both placements, so they become ready together or not at all.
  EXPECT_EQ(sdks::plinth::Advertisement::IsReady("video"), c.plinth);
  EXPECT_EQ(sdks::plinth::Advertisement::IsReady("rewardedVideo"), c.plinth);
  if (c.plinth) {
    EXPECT_EQ(sdks::plinth::Advertisement::gameId(), "plinth-game");
    EXPECT_FALSE(sdks::plinth::Advertisement::testMode());
  }
  EXPECT_EQ(sdks::ironsource::IronSource::Agent().isInterstitialReady(), c.ironSource);
  int bannersUp = 0;
  for (const auto& b : sdks::AdStage::Banners()) {
    ++bannersUp;
    // No row expects both banners, so a single expected network is enough. Where neither is
    // expected, the count below must be 0.
    EXPECT_EQ(b.network, c.admobBanner ? sdks::AdNetwork::ADMOB : sdks::AdNetwork::IRONSOURCE);
  }
  EXPECT_EQ(bannersUp, (c.admobBanner ? 1 : 0) + (c.ironSourceBanner ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Inits, InitTest, ::testing::ValuesIn(kInits),
                         [](const ::testing::TestParamInfo<InitCase>& info) { return std::string(info.param.name); });

using StartupTest = rescue::testing::AdsTest;

// Substitution must leave an empty id empty; a sample id put in its place would pass the check and
// start the SDK that the server left unconfigured.
TEST_F(StartupTest, TestModeSubstitutesSampleIdsOnlyForConfiguredOnes) {
  KavoAdNetworkIDS ids = AllIds();
  ids._admobAppID = "";
  // The last argument turns test mode on; the true before it enables the banner.
  KavoAdsManager& m = Configured(ids, Records({}, {}, {N::ADMOB}, true), true);
  m.IntializeAdnetworks();
  EXPECT_EQ(ManagerLines(), (std::vector<std::string>{"Admob App Id empty", kISBannerNotFirst}));
  EXPECT_FALSE(sdks::admob::MobileAds::initialized());
  EXPECT_EQ(m._kavoAdNetworkIDS._admobAppID, "") << "an empty id is not replaced";
  // Stops the test here when there is no banner, since the next line dereferences it.
  ASSERT_NE(m.admobBanner(), nullptr);
  EXPECT_EQ(m.admobBanner()->adUnitId(), "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(m.admobInterstitial()->adUnitId(), "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(m.admobRewarded()->adUnitId(), "ca-app-pub-3940256099942544/5224354917");
  EXPECT_TRUE(sdks::plinth::Advertisement::testMode()) << "PLINTH gets the test-mode switch";
  EXPECT_EQ(sdks::ironsource::IronSource::Agent().appKey(), "is-key") << "IronSource keeps its key";
}

// The counterpart for the banner id: the configured app id is swapped for its sample, while the
// empty banner id still yields no banner.
TEST_F(StartupTest, TestModeWithAnEmptyBannerIdCreatesNoBanner) {
  KavoAdNetworkIDS ids = AllIds();
  ids._admobBannerID = "";
  KavoAdsManager& m = Configured(ids, Records({}, {}, {N::ADMOB}, true), true);
  m.IntializeAdnetworks();
  EXPECT_EQ(m.admobBanner(), nullptr);
  EXPECT_EQ(sdks::admob::MobileAds::appId(), "ca-app-pub-3940256099942544~3347511713");
}

// The place expected from each network for one configured position.
struct PositionCase {
  BannerPosition position;
  sdks::BannerPlace admob;
  sdks::BannerPlace ironSource;
};

// Eight positions with two leaders make 16 rounds. ADMOB keeps the four corners apart and sends
// Center and NONE to the top right. IronSource knows two places: the Top positions go to Top, the
// remaining ones to Bottom. TopLeft, for example, is TopLeft on ADMOB and Top on IronSource.
TEST_F(StartupTest, EachNetworkPlacesTheBannerByItsOwnMapping) {
  const PositionCase cases[] = {
      {BannerPosition::Top, sdks::BannerPlace::Top, sdks::BannerPlace::Top},
      {BannerPosition::Bottom, sdks::BannerPlace::Bottom, sdks::BannerPlace::Bottom},
      {BannerPosition::TopLeft, sdks::BannerPlace::TopLeft, sdks::BannerPlace::Top},
      {BannerPosition::TopRight, sdks::BannerPlace::TopRight, sdks::BannerPlace::Top},
      {BannerPosition::BottomLeft, sdks::BannerPlace::BottomLeft, sdks::BannerPlace::Bottom},
      {BannerPosition::BottomRight, sdks::BannerPlace::BottomRight, sdks::BannerPlace::Bottom},
      {BannerPosition::Center, sdks::BannerPlace::TopRight, sdks::BannerPlace::Bottom},
      {BannerPosition::NONE, sdks::BannerPlace::TopRight, sdks::BannerPlace::Bottom},
  };
  for (const PositionCase& c : cases) {
    for (N leader : {N::ADMOB, N::IRONSOURCE}) {
      // Clears the previous round's banner, which would otherwise be counted along with the new
      // one.
      sdks::ResetAdStandIns();
      KavoAdsManager& m = Configured(AllIds(), Records({}, {}, {leader}, true, c.position));
      m.IntializeAdnetworks();
      RunSeconds(sdks::AdStage::kLoadSeconds + kFrame);
      auto banners = sdks::AdStage::Banners();
      // Guards the index below and proves that the network not leading the list put up nothing.
      ASSERT_EQ(banners.size(), 1u) << ToString(c.position);
      EXPECT_EQ(banners[0].place, leader == N::ADMOB ? c.admob : c.ironSource)
          << ToString(c.position) << " on " << ToString(leader);
      // The manager is a singleton and a second one gives way to the first, so the old one has to
      // be gone before the next round builds its own; the extra frame lets the destruction take
      // effect.
      engine.Destroy(&m.gameObject());
      Frames(1);
    }
  }
}

TEST_F(StartupTest, WithAdsOffNoSdkIsInitialisedAndNoHandlerSubscribed) {
  KavoAdsManager& m = Configured(AllIds(), Records({N::ADMOB}, {N::ADMOB}, {N::IRONSOURCE}, true));
  // Set after Configured(), which leaves ads switched on, as the other tests here rely on.
  m._AllEnabled = false;
  m.IntializeAdnetworks();
  // The common entry point stops without a line, unlike the single initialisers called further
  // down.
  EXPECT_TRUE(ManagerLines().empty());
  EXPECT_FALSE(sdks::admob::MobileAds::initialized());
  EXPECT_FALSE(sdks::plinth::Advertisement::isInitialized());
  EXPECT_FALSE(sdks::ironsource::IronSource::Agent().initialized());
  EXPECT_FALSE(sdks::ironsource::IronSourceEvents::onRewardedVideoAdRewardedEvent.HasSubscribers());
  EXPECT_FALSE(CrossPromoInterstitial::_onAdClosed.HasSubscribers());
  // Each initialiser on its own also stops at the switch.
  m.intializeAdmobAppID();
  m.intializePlinthAds();
  m.IntializeIronSource();
  // Three calls, three copies of the line. The log was not marked in between, so this also
  // confirms that nothing else was written.
  EXPECT_EQ(ManagerLines(), std::vector<std::string>(3, "Ads are disabled From Server"));
}

TEST_F(StartupTest, AServedDocumentInitialisesTheNetworksOnTheFirstFrame) {
  ASSERT_TRUE(server.ok());
  // The document has to be in place before the root is built, because the manager asks for it on
  // its first frame.
  Serve(LoopbackServer::Body(rescue::testing::Document(R"(["Admob"])", R"(["Admob"])", false, R"(["Admob"])", true)));
  KavoAdsManager& m = BuildRoot();
  log->Mark();
  // A single frame must cover fetching, parsing and initialising; the checks that follow allow no
  // later one.
  Frames(1);
  EXPECT_TRUE(m._AllEnabled);
  EXPECT_TRUE(sdks::admob::MobileAds::initialized());
  // The served id arrives unchanged, so no sample id took its place.
  EXPECT_EQ(sdks::admob::MobileAds::appId(), "app");
  EXPECT_TRUE(sdks::plinth::Advertisement::isInitialized());
  EXPECT_TRUE(sdks::ironsource::IronSource::Agent().initialized());
  EXPECT_NE(m.admobBanner(), nullptr);
  RunSeconds(sdks::AdStage::kLoadSeconds + kFrame);
  EXPECT_EQ(sdks::AdStage::CountTotal(sdks::AdNetwork::ADMOB, sdks::AdKind::Banner), 1);
}

// The switches are read from the document and an app id is present, but without the ad type part
// the networks are not started and the cross promotion is not subscribed.
TEST_F(StartupTest, ADocumentWithoutAdTypeInitialisesNothing) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body(R"({"AllEnabled": true, "TestMode": true, "AdIDs": {"AdmobAppID": "app"}})"));
  KavoAdsManager& m = StartRoot();
  EXPECT_TRUE(m._AllEnabled);
  EXPECT_TRUE(m._TestMode);
  EXPECT_FALSE(sdks::admob::MobileAds::initialized());
  EXPECT_FALSE(m.crossPromotionSubscribed());
}

TEST_F(StartupTest, ASecondManagerLeavesTheFirstOnesNetworksAlone) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body(rescue::testing::Document(R"(["Admob"])", R"(["Admob"])")));
  KavoAdsManager& first = StartRoot();
  // Kept to compare addresses later: the same object means that the first manager did not build
  // its ads again.
  const auto* rewarded = first.admobRewarded();
  // Held through a Ref, which can still be asked whether the object is alive after its
  // destruction; a plain reference would dangle. Ads are switched on for the second manager, so it
  // is not the switch that keeps it quiet.
  engine::Ref<engine::GameObject> second =
      &engine.Instantiate("Second", [](engine::GameObject& o) { o.AddComponent<KavoAdsManager>()._AllEnabled = true; });
  Frames(2);
  EXPECT_FALSE(second.Alive());
  EXPECT_EQ(KavoAdsManager::Instance(), &first);
  EXPECT_EQ(first.admobRewarded(), rewarded);
  // One subscriber is left, the first manager, so a newly served document would not be handled
  // twice.
  EXPECT_EQ(AdMediationServerController::onPopulateKavoAdsParmsCallback.SubscriberCount(), 1u);
}

}  // namespace
