// The package's demo scene "KavoDemo": every demo button, pressed on a freshly started scene
// (the built-in mediation and analytics documents, the stand-in networks loaded), does what its
// operation says: banner, interstitials at their places, rewarded videos that pay demo coins,
// the operations that do nothing, the cross-promotion icons, analytics events named after the
// button, and the native alert.
#include "scenes/kavo_demo_scene.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "ads/ad_mediation_server_controller.h"
#include "ads/kavo_ads_manager.h"
#include "analytics/kavo_analytics_server_controller.h"
#include "engine/settings/prefs.h"
#include "engine/ui/ui.h"
#include "native/kavo_all_plugins_demo.h"
#include "native/kavo_all_plugins_donot_destroy.h"
#include "native/kavo_native_popup_example.h"
#include "package/kavo_logs_manager.h"
#include "package/kavo_native_alert.h"
#include "scenes/persistent_objects.h"
#include "sdks/ad_stage.h"
#include "sdks/ad_stand_ins.h"
#include "sdks/analytics_journal.h"
#include "sdks/native_popup.h"
#include "tests/scenes/env_fixture.h"

namespace rescue::testing {
namespace {

using sdks::AdKind;
using sdks::AdNetwork;
using sdks::AdStage;

// Everything here is public because the checks in kCases and the helper functions below are not
// members: they get the fixture by reference and call it from outside.
class KavoDemoTest : public SceneTest {
 public:
  // The table's checks read the scene through these.
  using EngineTest::log;
  using EngineTest::LogHas;
  using EngineTest::RunSeconds;
  using SceneTest::At;
  using SceneTest::Press;

  KavoDemoTest() {
    sdks::ResetAdStandIns();
    kavo::AdMediationServerController::Instance().Reset();
    kavo::KavoAnalyticsServerController::Instance().Reset();
  }
  // The popup handle is static too, so it is released here rather than left set after the engine
  // of this test is gone.
  ~KavoDemoTest() override {
    sdks::ResetAdStandIns();
    kavo::KavoNativeAlertAndroid::nativePopup.reset();
  }

  // The scene's first frame, then long enough for the stand-ins' first loads.
  void Open() {
    engine.LoadSceneNow(scenes::kKavoDemoScene);
    Frames(1);
    RunSeconds(1);
    // Marking comes last, so that nothing logged, shown or sent while the scene started counts
    // towards the button pressed next.
    Mark();
  }
  // Moves all the baselines together. A check often combines several of them, such as ads, events
  // and log lines, and they must all count from the same moment.
  void Mark() {
    log->Mark();
    AdStage::Mark();
    sdks::AnalyticsJournal::Mark();
    sdks::NativePopup::Mark();
    eventsAtMark = sdks::AnalyticsJournal::Forwarded().size();
  }
  // The forwarded list has no mark of its own here, so its size at the mark is subtracted: 4
  // entries then and 6 now give 2. The type is unsigned, so the list must not be emptied between
  // the mark and this call.
  std::size_t EventsSinceMark() const { return sdks::AnalyticsJournal::Forwarded().size() - eventsAtMark; }
  std::size_t eventsAtMark = 0;
  // Adds up eight counts, four networks times two kinds, so a result of 0 rules out an ad from a
  // fallback network as well. Banners are not part of the sum.
  int FullScreenAds() const {
    int n = 0;
    for (AdNetwork network : {AdNetwork::ADMOB, AdNetwork::PLINTH, AdNetwork::IRONSOURCE, AdNetwork::KAVOADS})
      for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) n += AdStage::CountSinceMark(network, kind);
    return n;
  }
  // Reads the label rather than the stored number, so a check can compare the two. The scene must
  // be open, since the lookup is dereferenced directly.
  std::string CoinsText() const {
    return At("KavoAllPluginsDemo/totalCoins")->GetComponent<engine::Text>()->text;
  }
  kavo::KavoAdsManager& ads() const { return *kavo::KavoAdsManager::Instance(); }
};

// One row of the button table. The same button may have several rows that differ in what `before`
// sets up.
struct DemoCase {
  const char* button;                       // path of the button pressed
  std::function<void(KavoDemoTest&)> before;  // before the mark and the press; may be empty
  // Rewarded rows run one second longer than the video lasts, so the reward has been decided by
  // the time of the check.
  double seconds;                           // run after the press
  std::function<void(KavoDemoTest&)> check;
};

const std::string kLine = "KavoLogsManager: KavoAdsManager: ";

// The number of ads cannot tell one place from another, so the log line proves which place was
// asked for and the count proves that it led to exactly one ad.
void Interstitial(KavoDemoTest& t, const std::string& place) {
  EXPECT_TRUE(t.LogHas(kLine + "ShowInterstitial(): PlaceholderName " + place + " Found")) << place;
  EXPECT_EQ(AdStage::CountSinceMark(AdNetwork::ADMOB, AdKind::Interstitial), 1) << place;
}

// Passes only if the press showed no full-screen ad, forwarded no event and wrote no line through
// the logs manager. Log lines with another prefix are allowed.
void Nothing(KavoDemoTest& t) {
  EXPECT_EQ(t.FullScreenAds(), 0);
  EXPECT_EQ(t.EventsSinceMark(), 0u);
  EXPECT_FALSE(t.LogHas("KavoLogsManager: "));
}

// One event gives one journal entry under its name but two forwarded ones, one per network. A
// further event sent to even a single network would make the total 3 and fail.
void EventNamedAfterTheButton(KavoDemoTest& t, const std::string& name) {
  EXPECT_EQ(sdks::AnalyticsJournal::CountSinceMark(name), 1) << name;
  EXPECT_EQ(t.EventsSinceMark(), 2u) << "that event, to both networks, and nothing else";
}

// GoogleTest finds this overload by the argument's namespace and prints the button path for a
// failing row; without it the struct would appear as raw bytes.
void PrintTo(const DemoCase& c, std::ostream* os) { *os << c.button; }

// KavoDemoTest is already a test fixture, so the parameter comes in through WithParamInterface
// instead of a second fixture base.
class DemoButtonTest : public KavoDemoTest, public ::testing::WithParamInterface<DemoCase> {};

// A row's position becomes part of its test name, so inserting a row renames all the later ones,
// while appending keeps the names stable.
const DemoCase kCases[] = {
    {"KavoAllPluginsDemo/hideBanner", {}, 0.1,
     [](KavoDemoTest& t) {
       EXPECT_TRUE(AdStage::Banners().empty());
       EXPECT_TRUE(t.ads().isDevBannerHide());
     }},
    {"KavoAllPluginsDemo/showBanner", [](KavoDemoTest& t) { t.Press("KavoAllPluginsDemo/hideBanner"); }, 0.1,
     [](KavoDemoTest& t) {
       // Banners() is read as the current list, not as a count since the mark. That is why this
       // row hides the banner first: one left from the start would otherwise satisfy the check
       // without the press.
       ASSERT_EQ(AdStage::Banners().size(), 1u);
       EXPECT_EQ(AdStage::Banners()[0].network, AdNetwork::ADMOB);
       EXPECT_FALSE(t.ads().isDevBannerHide());
     }},
    {"KavoAllPluginsDemo/destroyBanner", {}, 0.1,
     [](KavoDemoTest& t) {
       EXPECT_TRUE(AdStage::Banners().empty());
       t.Press("KavoAllPluginsDemo/showBanner");
       t.RunSeconds(1);
       EXPECT_TRUE(AdStage::Banners().empty()) << "a destroyed banner does not come back";
     }},
    {"KavoAllPluginsDemo/showInterstitialMainMenu", {}, 0.1, [](KavoDemoTest& t) { Interstitial(t, "MainMenuPlay"); }},
    {"KavoAllPluginsDemo/showInterstitialExit", {}, 0.1, [](KavoDemoTest& t) { Interstitial(t, "Location1"); }},
    {"KavoAllPluginsDemo/showInterstitialStore", {}, 0.1, [](KavoDemoTest& t) { Interstitial(t, "ItemSelectNext"); }},
    {"KavoAllPluginsDemo/showCrossPromoInterstitial", {}, 0.1, [](KavoDemoTest& t) { Interstitial(t, "MainMenuPlay"); }},
    {"KavoAllPluginsDemo/showRewardedMainMenuVideo", {}, AdStage::kRewardedSeconds + 1,
     [](KavoDemoTest& t) {
       EXPECT_EQ(AdStage::CountSinceMark(AdNetwork::ADMOB, AdKind::Rewarded), 1);
       EXPECT_EQ(t.log->Count("You got 100 coins reward"), 1);
       // The default of -1 keeps a missing key apart from a stored 0.
       EXPECT_EQ(engine::Prefs::GetInt("totalcoins", -1), 100);
       EXPECT_EQ(t.CoinsText(), "Total Coins: 100");
     }},
    // A balance already stored grows by 100.
    {"KavoAllPluginsDemo/showRewardedMainMenuVideo", [](KavoDemoTest&) { engine::Prefs::SetInt("totalcoins", 250); },
     AdStage::kRewardedSeconds + 1,
     [](KavoDemoTest& t) {
       // The 250 is stored after the scene has opened, so 350 shows that the reward is added to
       // the balance stored at payment time. Adding to the 0 found at the start would give 100.
       EXPECT_EQ(engine::Prefs::GetInt("totalcoins", -1), 350);
       EXPECT_EQ(t.CoinsText(), "Total Coins: 350");
     }},
    // A video closed before its end pays nothing.
    {"KavoAllPluginsDemo/showRewardedMainMenuVideo", [](KavoDemoTest&) { AdStage::SetEnd(AdNetwork::ADMOB, sdks::AdEnd::Skip); },
     AdStage::kRewardedSeconds + 1,
     [](KavoDemoTest& t) {
       EXPECT_EQ(AdStage::CountSinceMark(AdNetwork::ADMOB, AdKind::Rewarded), 1);
       EXPECT_FALSE(t.LogHas("You got 100 coins reward"));
       // The key must be absent, not just 0: a skipped video writes no balance at all.
       EXPECT_FALSE(engine::Prefs::HasKey("totalcoins"));
       EXPECT_EQ(t.CoinsText(), "Total Coins: 0");
     }},
    // The built-in mediation has no rewarded place for the store: nothing is shown or paid.
    {"KavoAllPluginsDemo/showRewardedStoreVideo", {}, AdStage::kRewardedSeconds + 1,
     [](KavoDemoTest& t) {
       EXPECT_TRUE(t.LogHas(kLine + "ShowRewardedVideo(): PlaceholderName ItemSelectionRewarded Not Found"));
       EXPECT_EQ(t.FullScreenAds(), 0);
       EXPECT_FALSE(engine::Prefs::HasKey("totalcoins"));
     }},
    {"KavoAllPluginsDemo/requestInterstitial", {}, 1, Nothing},
    {"KavoAllPluginsDemo/showInterstitialCallback", {}, 1, Nothing},
    {"KavoAllPluginsDemo/requestRewardedVideo", {}, 1, Nothing},
    {"KavoAllPluginsDemo/ShowCrossPromoiconsWithXButton", {}, 0.1,
     [](KavoDemoTest& t) {
       EXPECT_TRUE(t.LogHas("KavoLogsManager: KavoAllPluginsDemo: ShowCrossPromoiconsWithXButton: no cross promotion icons"));
       EXPECT_EQ(t.FullScreenAds(), 0);
     }},
    {"KavoAllPluginsDemo/FlurryEventsBtnClick_demo_event", {}, 0.1,
     [](KavoDemoTest& t) { EventNamedAfterTheButton(t, "FlurryEventsBtnClick_demo_event"); }},
    {"KavoAnalyticsDemo/FlurryEventsBtnClick_level_start", {}, 0.1,
     [](KavoDemoTest& t) { EventNamedAfterTheButton(t, "FlurryEventsBtnClick_level_start"); }},
    {"KavoAnalyticsDemo/FlurryEventsBtnClick_level_end", {}, 0.1,
     [](KavoDemoTest& t) { EventNamedAfterTheButton(t, "FlurryEventsBtnClick_level_end"); }},
    {"KavoAnalyticsDemo/FlurryEventsBtnClick_purchase", {}, 0.1,
     [](KavoDemoTest& t) { EventNamedAfterTheButton(t, "FlurryEventsBtnClick_purchase"); }},
    {"KavoNativePopup_Example/showPopup", {}, 0.1,
     [](KavoDemoTest& t) {
       // The whole list is compared, so a second alert fails as surely as a missing one.
       EXPECT_EQ(sdks::NativePopup::AlertsSinceMark(),
                 std::vector<std::string>{std::string(kavo::KavoNativePopup_Example::kTestMessage)});
       EXPECT_TRUE(t.LogHas("Native alert: " + std::string(kavo::KavoNativePopup_Example::kTestMessage)));
     }},
};

TEST_P(DemoButtonTest, DoesWhatItsOperationSays) {
  const DemoCase& c = GetParam();
  Open();
  // An empty std::function throws when called, hence the test. After `before` has run and settled,
  // the second Mark() keeps its own effects, such as the press on hideBanner, out of the row's
  // counts.
  if (c.before) {
    c.before(*this);
    RunSeconds(0.5);
    Mark();
  }
  // Stops the test if the press did not succeed; otherwise a row checked by Nothing would pass
  // without any button having been pressed.
  ASSERT_TRUE(Press(c.button)) << c.button;
  RunSeconds(c.seconds);
  c.check(*this);
}

// GoogleTest wants unique names of letters, digits and underscores. The index keeps the three
// showRewardedMainMenuVideo rows apart, and the first row becomes
// "0_KavoAllPluginsDemo_hideBanner". The cast is needed because isalnum is undefined for negative
// char values.
std::string CaseName(const ::testing::TestParamInfo<DemoCase>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (const char* p = info.param.button; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Buttons, DemoButtonTest, ::testing::ValuesIn(kCases), CaseName);

TEST_F(KavoDemoTest, ShowsTheStoredCoinsAndCarriesThePackagesRoot) {
  // Stored before Open(), because this test is about the label the scene shows at its start, with
  // no reward paid.
  engine::Prefs::SetInt("totalcoins", 700);
  Open();
  EXPECT_EQ(CoinsText(), "Total Coins: 700");
  engine::GameObject* root = At(scenes::kMakerRootName);
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->GetComponent<kavo::KavoAllPluginsDonotDestroy>(), nullptr);
  EXPECT_NE(root->GetComponent<kavo::KavoLogsManager>(), nullptr);
  EXPECT_TRUE(root->GetComponent<kavo::KavoLogsManager>()->_DebugLog);
}

// A person presses what they see: every demo button lies on the screen, clear of the others and
// of the card it belongs to's edges.
TEST_F(KavoDemoTest, EveryButtonIsOnScreenAndClearOfTheOthers) {
  Open();
  std::vector<engine::Button*> buttons;
  At("KavoDemoCanvas")->GetComponentsInChildren(buttons);
  // kCases presses 18 different buttons. The lower bound also keeps the loops below from passing
  // on an empty list.
  ASSERT_GE(buttons.size(), 18u);
  auto rect = [](engine::Button* b) { return b->gameObject().GetComponent<engine::RectTransform>()->CanvasRect(); };
  auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
  };
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const engine::Rect r = rect(buttons[i]);
    // The card is the button's direct parent, so moving a button under another object changes
    // which rectangle it is held against.
    const engine::Rect card = buttons[i]->gameObject().parent()->GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_TRUE(inside(r, card)) << buttons[i]->gameObject().Path();
    EXPECT_TRUE(inside(card, engine::Rect{0, 0, engine::kCanvasWidth, engine::kCanvasHeight})) << buttons[i]->gameObject().Path();
    // Starting at i + 1 compares each pair once and never a button with itself.
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      const engine::Rect o = rect(buttons[j]);
      // Two rectangles are apart if a gap separates them on at least one axis. Touching edges
      // count as apart: one that ends at x 100 is clear of one that starts at 100.
      const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y || o.y + o.height <= r.y;
      EXPECT_TRUE(apart) << buttons[i]->gameObject().Path() << " overlaps " << buttons[j]->gameObject().Path();
    }
  }
}

TEST_F(KavoDemoTest, TheCoinsStopAtTheLargestStoredNumber) {
  // 47 below the largest 32-bit int, so a reward of 100 would overflow by 53 unless the sum is
  // capped.
  engine::Prefs::SetInt("totalcoins", 2147483600);
  Open();
  auto* demo = engine.FindObjectOfType<kavo::KavoAllPluginsDemo>(true);
  ASSERT_NE(demo, nullptr);
  // The handler is called directly with the result text, so no ad has to load or play.
  demo->OnRewardedVideoComplete("incentivized_result_complete");
  EXPECT_EQ(engine::Prefs::GetInt("totalcoins", 0), 2147483647);
  demo->OnRewardedVideoComplete("something else");
  EXPECT_EQ(engine::Prefs::GetInt("totalcoins", 0), 2147483647);
  // With the balance already at its limit, the stored number cannot show whether the second call
  // paid. The single log line is what proves that another result text pays nothing.
  EXPECT_EQ(log->Count("You got 100 coins reward"), 1);
}

TEST_F(KavoDemoTest, ThePackagesRootOutlivesTheDemoScene) {
  Open();
  // A Ref can still be asked whether its object is alive after a scene change, which a plain
  // pointer could not answer.
  engine::Ref<engine::GameObject> root = At(scenes::kMakerRootName);
  engine.LoadSceneNow("MainMenu");
  Frames(2);
  EXPECT_TRUE(root.Alive());
  // The manager must hang under the very root from the first scene, not under a replacement of the
  // same name.
  EXPECT_EQ(kavo::KavoAdsManager::Instance()->gameObject().Root().Id(), root->Id());
  engine.LoadSceneNow(scenes::kKavoDemoScene);
  Frames(2);
  EXPECT_EQ(engine.FindObjectsOfType<kavo::KavoAllPluginsDonotDestroy>(true).size(), 1u)
      << "the later scenes' copies of the root are gone";
}

}  // namespace
}  // namespace rescue::testing
