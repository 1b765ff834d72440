// The ads manager: single instance, the ads switch, the stored rewarded callback, and the walk
// over the configured placeholders and networks (no network can show yet).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ads/kavo_ads_manager.h"
#include "engine/core/engine.h"
#include "package/kavo_logs_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace kavo;
using P = PlaceholderName;
using N = AdNetworkName;

// Each test builds a small scene with a log gate and an ads manager, sends requests to the manager
// and compares the lines they leave with an exact, ordered list. Requests pass the ads switch
// first; a rewarded request then stores its callback, and after that the placeholder is looked up
// and its networks are tried in order. ReportReward stands in for a finished video and pays the
// stored callback. Tests of a single instance build their own scenes and let a frame pass before
// looking at what was destroyed.
class AdsManagerTest : public rescue::testing::EngineTest {
 protected:
  // The splash scene of the package: the log gate (on) and the manager with the given records.
  KavoAdsManager& Build(bool allEnabled, std::optional<KavoAdType> records = std::nullopt) {
    // The scene callback finishes before any Awake runs, as the EarlyCaller test below relies on,
    // so the fields set here are in place when the components wake.
    engine.CreateScene("Splash", [&](engine::Scene& s) {
      s.CreateObject("KavoLogsManager").AddComponent<KavoLogsManager>()._DebugLog = true;
      auto& m = s.CreateObject("KavoAdsManager").AddComponent<KavoAdsManager>();
      m._AllEnabled = allEnabled;
      m._kavoAdType = std::move(records);
      manager = &m;
    });
    // Marking after the scene is built keeps start-up lines out of what a test compares.
    log->Mark();
    return *manager;
  }
  // The lines a request leaves: the gate's lines of the manager (prefix dropped) and alerts.
  std::vector<std::string> Trace() const {
    // The gate writes its own name first and then the type name of the caller, so both parts have
    // to match for a line to count as the manager's.
    const std::string prefix = "KavoLogsManager: KavoAdsManager: ";
    std::vector<std::string> out;
    for (auto& line : log->Lines()) {
      // Searching backwards from position 0 can match only at position 0, which makes this a
      // starts-with test.
      if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text.substr(prefix.size()));
      // Alerts do not come through the gate and keep their full text. Collecting both kinds in one
      // loop preserves their order, so a trace can show that the alert came last.
      if (line.text.rfind("Native alert: ", 0) == 0) out.push_back(line.text);
    }
    return out;
  }
  KavoAdsManager* manager = nullptr;
};

KavoAdType WithPlaceholders(std::vector<PlaceHolder> interstitial, std::vector<PlaceHolder> rewarded) {
  KavoAdType t;
  t._kavoInterstitialMediation._placeHolder = std::move(interstitial);
  t._kavoRewardedMediation._placeHolder = std::move(rewarded);
  return t;
}

// ---------------------------------------------------------------- single instance

TEST_F(AdsManagerTest, ASecondManagerDestroysItsOwnObject) {
  KavoAdsManager& first = Build(true);
  EXPECT_EQ(first.gameObject().scene(), &engine.persistentScene()) << "the first one survives scene loads";
  // A Ref can still be asked whether its object is alive after the engine has destroyed it, which
  // a plain pointer or reference cannot.
  engine::Ref<engine::GameObject> second =
      &engine.Instantiate("Second", [](engine::GameObject& o) { o.AddComponent<KavoAdsManager>(); });
  // Destruction only marks the object; it is gone after the next frame.
  Frames(1);
  EXPECT_FALSE(second.Alive());
  EXPECT_EQ(KavoAdsManager::Instance(), &first);
}

// The first manager has left the splash scene for the persistent one, so the second load creates a
// duplicate beside it. The count of one at the end shows that the duplicate was really removed,
// which an unchanged Instance() alone would not.
TEST_F(AdsManagerTest, ReloadingTheSplashKeepsTheFirstManager) {
  engine.RegisterScene("Splash", [](engine::Scene& s) {
    s.CreateObject("KavoAdsManager").AddComponent<KavoAdsManager>()._AllEnabled = true;
  });
  engine.LoadSceneNow("Splash");
  KavoAdsManager* first = KavoAdsManager::Instance();
  ASSERT_NE(first, nullptr);
  engine.LoadSceneNow("Splash");
  Frames(1);
  EXPECT_EQ(KavoAdsManager::Instance(), first);
  EXPECT_EQ(engine.FindObjectsOfType<KavoAdsManager>(true).size(), 1u);
}

// A component that asks for the manager in its Awake, before the manager's own Awake has run.
class EarlyCaller : public engine::Component {
 public:
  // Asking this early forces Instance() to search the scene, because the manager has not yet
  // registered itself.
  void Awake() override { seen = KavoAdsManager::Instance(); }
  KavoAdsManager* seen = nullptr;
};

TEST_F(AdsManagerTest, InstanceFindsAnUnregisteredManagerAndKeepsItAcrossLoads) {
  engine.RegisterScene("MainMenu", [](engine::Scene& s) { s.CreateObject("menu"); });
  EarlyCaller* early = nullptr;
  KavoAdsManager* m = nullptr;
  engine.CreateScene("Splash", [&](engine::Scene& s) {
    // The caller is created before the manager so that its Awake comes first; the other order
    // would let the manager register itself and the search would go untested.
    early = &s.CreateObject("early").AddComponent<EarlyCaller>();
    m = &s.CreateObject("KavoAdsManager").AddComponent<KavoAdsManager>();
  });
  ASSERT_EQ(early->seen, m);
  // If the manager's Awake took the instance already found for a different one, it would destroy
  // itself, and this Ref would report it.
  engine::Ref<KavoAdsManager> kept = m;
  engine.LoadScene("MainMenu");
  Frames(1);
  EXPECT_TRUE(kept.Alive()) << "the found manager did not destroy itself on waking, and survived the load";
  EXPECT_EQ(KavoAdsManager::Instance(), m);
}

TEST_F(AdsManagerTest, ADestroyedManagerIsNotReturnedAndANewOneTakesOver) {
  KavoAdsManager& first = Build(true);
  engine.Destroy(&first.gameObject());
  // No frame has passed yet, so the object still exists here; Instance() has to look at the mark
  // and not just at whether the pointer is set.
  EXPECT_EQ(KavoAdsManager::Instance(), nullptr) << "marked for destruction";
  Frames(1);
  EXPECT_EQ(KavoAdsManager::Instance(), nullptr);
  KavoAdsManager* next = nullptr;
  engine::Ref<engine::GameObject> o =
      &engine.Instantiate("Next", [&](engine::GameObject& g) { next = &g.AddComponent<KavoAdsManager>(); });
  Frames(1);
  EXPECT_TRUE(o.Alive());
  EXPECT_EQ(KavoAdsManager::Instance(), next);
}

// ---------------------------------------------------------------- the ads switch

TEST_F(AdsManagerTest, WithAdsOffEveryOperationOnlySaysSo) {
  // Both lists hold a matching placeholder, so a switch checked too late would add lookup lines to
  // the trace.
  KavoAdsManager& m = Build(false, WithPlaceholders({{P::GamePlayFail, {N::ADMOB}}}, {{P::MainMenuRewarded, {}}}));
  m.ShowInterstitial(P::GamePlayFail);
  m.ShowRewardedVideo(P::MainMenuRewarded, [](std::string, std::string) {});
  m.showBanner();
  m.hideBanner();
  m.destroyBanner();
  // Five calls give five equal lines and nothing else.
  EXPECT_EQ(Trace(), std::vector<std::string>(5, "Ads are disabled From Server"));
  // The switch is checked before the flag is set, so hideBanner() has no effect on it while ads
  // are off.
  EXPECT_FALSE(m.isDevBannerHide());
}

TEST_F(AdsManagerTest, BannerHideFlagFollowsTheGame) {
  KavoAdsManager& m = Build(true);
  m.hideBanner();
  EXPECT_TRUE(m.isDevBannerHide());
  m.showBanner();
  EXPECT_FALSE(m.isDevBannerHide());
  EXPECT_TRUE(Trace().empty());
}

// ---------------------------------------------------------------- the stored rewarded callback

struct Payments {
  std::vector<std::string> calls;
  // The callback holds a pointer to this object, which must therefore still exist when
  // ReportReward runs. The name is copied into it.
  OnRewardedComplete Callback(std::string who) {
    return [this, who](std::string adState, std::string adTag) { calls.push_back(who + ":" + adState + ":" + adTag); };
  }
};

// There is one slot for the callback, and a new request overwrites it. The placeholder has no
// networks, so each walk ends at once and leaves the slot as it was.
TEST_F(AdsManagerTest, TheLatestRequestsCallbackReceivesTheReward) {
  KavoAdsManager& m = Build(true, WithPlaceholders({}, {{P::MainMenuRewarded, {}}}));
  Payments pay;
  m.ReportReward();
  EXPECT_TRUE(pay.calls.empty()) << "nothing stored yet";
  m.ShowRewardedVideo(P::MainMenuRewarded, pay.Callback("first"));
  m.ShowRewardedVideo(P::MainMenuRewarded, pay.Callback("second"));
  m.ReportReward();
  EXPECT_EQ(pay.calls, std::vector<std::string>{"second:incentivized_result_complete:Kavo_rewardedReceiveReward"});
}

TEST_F(AdsManagerTest, WithAdsOffTheEarlierCallbackStaysStored) {
  KavoAdsManager& m = Build(true, WithPlaceholders({}, {{P::MainMenuRewarded, {}}}));
  Payments pay;
  m.ShowRewardedVideo(P::MainMenuRewarded, pay.Callback("first"));
  // Switching ads off between the requests shows that the switch is checked before the callback is
  // stored: "ignored" never reaches the slot, and the reward still goes to "first".
  m._AllEnabled = false;
  m.ShowRewardedVideo(P::MainMenuRewarded, pay.Callback("ignored"));
  m.ReportReward();
  EXPECT_EQ(pay.calls, std::vector<std::string>{"first:incentivized_result_complete:Kavo_rewardedReceiveReward"});
}

TEST_F(AdsManagerTest, CallbackIsStoredEvenWhenThePlaceholderIsMissing) {
  KavoAdsManager& m = Build(true, WithPlaceholders({}, {}));
  Payments pay;
  m.ShowRewardedVideo(P::LvlSelectionRewarded, pay.Callback("late"));
  // The reward is paid although the lookup failed, so storing has to come before the lookup.
  m.ReportReward();
  EXPECT_EQ(pay.calls.size(), 1u);
  EXPECT_EQ(Trace(), std::vector<std::string>{
                         "ShowRewardedVideo(): PlaceholderName LvlSelectionRewarded Not Found Write in Json Server "
                         "File or in Code"});
}

TEST_F(AdsManagerTest, ACallbackMayAskForTheNextVideoWhileItRuns) {
  KavoAdsManager& m = Build(true, WithPlaceholders({}, {{P::MainMenuRewarded, {}}}));
  Payments pay;
  // While this callback runs it puts another one into the slot. The running one must survive that,
  // and the new one must not be wiped when it returns. Calls end up as "first", "first done", then
  // the line starting with "second:".
  m.ShowRewardedVideo(P::MainMenuRewarded, [&](std::string, std::string) {
    pay.calls.push_back("first");
    m.ShowRewardedVideo(P::MainMenuRewarded, pay.Callback("second"));
    pay.calls.push_back("first done");
  });
  m.ReportReward();
  // The second report pays the callback stored during the first; clearing the slot after the call
  // would leave only two entries.
  m.ReportReward();
  ASSERT_EQ(pay.calls.size(), 3u);
  EXPECT_EQ(pay.calls[1], "first done");
  EXPECT_EQ(pay.calls[2].rfind("second:", 0), 0u);
}

// ---------------------------------------------------------------- the walk

struct WalkCase {
  // Also used as the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  bool rewarded;
  std::vector<AdNetworkName> networks;
  // The whole trace in order; an extra line fails the case just as a missing one does.
  std::vector<std::string> trace;
};

// These strings must stay above kWalks, since objects in one source file are initialised in order
// of definition and the table is built from them.
const std::string kNotFound = " Not Found Write in Json Server File or in Code";
const std::string kAlert = "Native alert: Rewarded video not available, Try again later.";
const std::string kInter = "ShowInterstitial(): ";
const std::string kRew = "ShowRewardedVideo(): ";

// The two walks differ on a name without an adapter: an interstitial request goes on to the next
// network, while a rewarded one stops there without an alert, so ADMOB after KAVOADS is not tried.
// FACEBOOK leaves no line in either walk. The alert appears only when a rewarded list is used up
// or empty.
const WalkCase kWalks[] = {
    {"FacebookIsPassedOverInSilence",
     false,
     {N::FACEBOOK, N::ADMOB},
     {kInter + "PlaceholderName GamePlayFail Found", kInter + "Adnetwork ADMOB Found", "AdmobInterstitial ID Empty"}},
    {"ANameWithoutAdapterSkipsToTheNextNetwork",
     false,
     {N::APPLOVIN, N::IRONSOURCE, N::NONE, N::KAVOADS, N::PLINTH},
     {kInter + "PlaceholderName GamePlayFail Found", kInter + "Adnetwork APPLOVIN" + kNotFound,
      kInter + "Adnetwork IRONSOURCE Found", "Iron source Interstitial Ad Not Ready. Requesting again ...",
      kInter + "Adnetwork NONE" + kNotFound, kInter + "Adnetwork KAVOADS Found", "KavoAd Ad not available",
      kInter + "Adnetwork PLINTH Found", "Plinth Ads ID Empty"}},
    {"AnEmptyInterstitialListShowsNothing", false, {}, {kInter + "PlaceholderName GamePlayFail Found"}},
    {"ARewardedNameWithoutAdapterEndsTheRequest",
     true,
     {N::KAVOADS, N::ADMOB},
     {kRew + "PlaceholderName MainMenuRewarded Found", kRew + "Adnetwork KAVOADS" + kNotFound}},
    {"AUsedUpRewardedListAlertsThePlayer",
     true,
     {N::ADMOB, N::FACEBOOK, N::IRONSOURCE, N::PLINTH},
     {kRew + "PlaceholderName MainMenuRewarded Found", kRew + "Adnetwork ADMOB Found", "AdmobRewarded ID Empty",
      kRew + "Adnetwork IRONSOURCE Found", "Iron Spurce Rewarded Not available. Requesting again....",
      kRew + "Adnetwork PLINTH Found", "Plinth Ads ID Empty", kAlert}},
    {"AnEmptyRewardedListAlertsThePlayer", true, {}, {kRew + "PlaceholderName MainMenuRewarded Found", kAlert}},
};

// WithParamInterface adds the parameter without a second test base class, which TestWithParam
// would bring along.
class AdsWalkTest : public AdsManagerTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(AdsWalkTest, LeavesTheDocumentedTrace) {
  const WalkCase& c = GetParam();
  // Both lists get the same networks, so only the kind of request decides which rules apply.
  KavoAdsManager& m = Build(true, WithPlaceholders({{P::GamePlayFail, c.networks}}, {{P::MainMenuRewarded, c.networks}}));
  if (c.rewarded) {
    m.ShowRewardedVideo(P::MainMenuRewarded, [](std::string, std::string) {});
  } else {
    m.ShowInterstitial(P::GamePlayFail);
  }
  EXPECT_EQ(Trace(), c.trace);
}

INSTANTIATE_TEST_SUITE_P(Walks, AdsWalkTest, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, PlaceholderLookupUsesTheRightListAndTheFirstMatch) {
  // The two PauseBtn entries name different networks, so the APPLOVIN line in the trace proves
  // that the first entry was used.
  KavoAdsManager& m = Build(true, WithPlaceholders({{P::PauseBtn, {N::APPLOVIN}}, {P::PauseBtn, {N::ADMOB}}},
                                                   {{P::MainMenuRewarded, {N::KAVOADS}}}));
  m.ShowInterstitial(P::PauseBtn);
  m.ShowInterstitial(P::MainMenuRewarded);  // only in the rewarded list
  m.ShowRewardedVideo(P::PauseBtn, {});     // only in the interstitial list
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
  EXPECT_EQ(Trace(), (std::vector<std::string>{
                         "ShowInterstitial(): PlaceholderName PauseBtn Found",
                         "ShowInterstitial(): Adnetwork APPLOVIN Not Found Write in Json Server File or in Code",
                         "ShowInterstitial(): PlaceholderName MainMenuRewarded Not Found Write in Json Server File or "
                         "in Code",
                         "ShowRewardedVideo(): PlaceholderName PauseBtn Not Found Write in Json Server File or in Code",
                     }));
}

TEST_F(AdsManagerTest, AbsentRecordsBehaveAsEmptyLists) {
  // Without records there is no mediation object at all, yet both requests must end in the
  // ordinary not-found line.
  KavoAdsManager& m = Build(true, std::nullopt);
  m.ShowInterstitial(P::GamePlayComplete);
  m.ShowRewardedVideo(P::RewardedLocation2, {});
  EXPECT_EQ(Trace(), (std::vector<std::string>{
                         "ShowInterstitial(): PlaceholderName GamePlayComplete Not Found Write in Json Server File or "
                         "in Code",
                         "ShowRewardedVideo(): PlaceholderName RewardedLocation2 Not Found Write in Json Server File "
                         "or in Code",
                     }));
}

}  // namespace
