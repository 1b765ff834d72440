// The stand-in ad stage wired to the game: a full-screen ad pauses the game and its sound the
// way a phone does, and the scenario hooks reach the stage and the native popup.
#include "app/ad_stage_wiring.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "crosspromo/cross_promo_interstitial.h"
#include "engine/audio/audio.h"
#include "engine/ui/notice.h"
#include "sdks/ad_stage.h"
#include "sdks/ad_stand_ins.h"
#include "sdks/native_popup.h"
#include "tests/support/engine_fixture.h"

namespace {

using sdks::AdKind;
using sdks::AdNetwork;
using sdks::AdStage;

// Notes each pause and resume in the test's own list, in the order they arrive: {true, false}
// means one pause followed by one resume.
struct PauseRecorder : engine::Component {
  std::vector<bool>* calls;
  explicit PauseRecorder(std::vector<bool>* c) : calls(c) {}
  void OnApplicationPause(bool paused) override { calls->push_back(paused); }
};

class AdStageWiringTest : public rescue::testing::EngineTest {
 protected:
  // The ads and the sound's pause are shared by the whole process, so both are reset here and
  // again at the end. The frame at the end lets the recorder join the scene before an ad is shown.
  AdStageWiringTest() {
    sdks::ResetAdStandIns();
    engine::Audio::SetPaused(false);
    engine.CreateScene("Game");
    engine.Instantiate("listener").AddComponent<PauseRecorder>(&pauses);
    Frames(1);
  }
  ~AdStageWiringTest() override {
    sdks::ResetAdStandIns();
    engine::Audio::SetPaused(false);
  }

  // Present gives 0 when it shows nothing. The assertion leaves only this helper, so a test goes
  // on after a refused ad and fails at its next expectations too.
  static void Show(AdKind kind) { ASSERT_NE(AdStage::Present(AdNetwork::ADMOB, kind, "unit", {}), 0u); }

  std::vector<bool> pauses;
};

TEST_F(AdStageWiringTest, AFullScreenAdPausesTheGameAndItsSoundUntilItGoes) {
  // The wiring works for as long as this object lives, so it is made before the ad is shown and
  // kept to the end of the test.
  rescue::app::AdPauseWiring wiring;
  Show(AdKind::Interstitial);
  EXPECT_TRUE(pauses.empty()) << "the game hears of the ad at its next frame, not inside the show";
  Frames(1);
  EXPECT_EQ(pauses, std::vector<bool>{true});
  EXPECT_TRUE(engine::Audio::paused());

  AdStage::Close();
  Frames(1);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(engine::Audio::paused());
}

TEST_F(AdStageWiringTest, HeadlessAdsThatEndByThemselvesResumeTheGameToo) {
  rescue::app::AdPauseWiring wiring;
  Show(AdKind::Rewarded);
  // Nobody closes this ad. The extra 0.2 s covers its end and the frame at which the game hears of
  // it.
  RunSeconds(AdStage::kRewardedSeconds + 0.2);
  EXPECT_FALSE(AdStage::Current());
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(engine::Audio::paused());
}

// How a full-screen ad ends, and whether the player is told that it paid nothing.
struct EndingCase {
  const char* name;
  AdKind kind;
  // False lets the ad run for its full time, which is the way a reward is earned.
  bool closedBeforeItsEnd;
  bool told;
};

class AdEndingTest : public AdStageWiringTest, public ::testing::WithParamInterface<EndingCase> {};

// The notice is followed by the clock: absent when the ad goes, up one frame later, still up after
// 1.9 s and gone after another 0.2 s, which places its end near two seconds. In the cases that
// tell nothing it has to be absent at every step.
TEST_P(AdEndingTest, ARewardedVideoClosedBeforeItsEndSaysSoForTwoSeconds) {
  const EndingCase& c = GetParam();
  rescue::app::AdPauseWiring wiring;
  Show(c.kind);
  Frames(1);
  if (c.closedBeforeItsEnd) {
    AdStage::Close();
  } else {
    RunSeconds(AdStage::kRewardedSeconds + 0.2);
    ASSERT_FALSE(AdStage::Current());
  }
  EXPECT_EQ(engine::Notice::Current(), "") << "at the frame after the ad went";
  Frames(1);
  EXPECT_EQ(engine::Notice::Current(), c.told ? "Video skipped: no reward" : "");
  EXPECT_EQ(LogHas("Video skipped: no reward"), c.told);
  RunSeconds(1.9);
  // Empty exactly when the player was not told: a skipped video still shows its text here, the
  // other two cases show none.
  EXPECT_EQ(engine::Notice::Current().empty(), !c.told);
  RunSeconds(0.2);
  EXPECT_EQ(engine::Notice::Current(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, AdEndingTest,
                         ::testing::Values(EndingCase{"SkippedVideo", AdKind::Rewarded, true, true},
                                           EndingCase{"WatchedVideo", AdKind::Rewarded, false, false},
                                           EndingCase{"ClosedInterstitial", AdKind::Interstitial, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdStageWiringTest, SoundPausedBeforeTheAdStaysPausedAfterIt) {
  rescue::app::AdPauseWiring wiring;
  // Paused before the ad, so the wiring has to restore the state it found. Simply switching the
  // sound on when the ad goes would fail here.
  engine::Audio::SetPaused(true);
  Show(AdKind::Interstitial);
  Frames(1);
  AdStage::Close();
  Frames(1);
  EXPECT_TRUE(engine::Audio::paused());
}

TEST_F(AdStageWiringTest, NothingIsSentOnceTheWiringIsGone) {
  {
    // The inner block destroys the wiring while the pause still waits for the next frame. The
    // frame after it must deliver nothing.
    rescue::app::AdPauseWiring wiring;
    Show(AdKind::Interstitial);
  }
  Frames(1);
  EXPECT_TRUE(pauses.empty());
}

// The house interstitial as the mediation shows it: a panel of the scene, loaded with two apps.
class HouseInterstitialWiringTest : public AdStageWiringTest {
 protected:
  HouseInterstitialWiringTest() {
    engine::GameObject& root = engine.Instantiate("CrossPromoInterstitial");
    house = &root.AddComponent<kavo::CrossPromoInterstitial>();
    engine::GameObject& panel = engine.Instantiate("_interstitialPanel");
    panel.SetActive(false);
    house->_interstitialPanel = &panel;
    Frames(1);
    std::vector<kavo::AppDetails> apps{{"https://store.example/a", "com.maker.a", nullptr}, {"https://store.example/b", "com.maker.b", nullptr}};
    // The loaded notification is called directly with the two apps, so no server or download takes
    // part.
    house->CrossPromotionServerController__onInterstitialLoaded(apps);
  }
  // GoogleTest's fatal assertions can't be used in a constructor. Here a house ad that failed to
  // load skips the test's body, which would otherwise show a panel with nothing in it.
  void SetUp() override { ASSERT_TRUE(house->isLoaded()); }
  bool PanelUp() const { return house->_interstitialPanel.Get()->activeSelf(); }

  kavo::CrossPromoInterstitial* house = nullptr;
};

// A panel of the game, not an app leaving the foreground: the analytics networks must hear no
// pause and resume for it.
TEST_F(HouseInterstitialWiringTest, PausesTheSoundButNotTheAppWhileItsPanelIsUp) {
  rescue::app::AdPauseWiring wiring;
  // Each way the panel goes: its close control, its install button, and the scenario's "ads close".
  const std::vector<std::pair<const char*, std::function<void()>>> closings = {
      {"close control", [this] { house->hideInterstitial(); }},
      {"install button", [this] { house->OnClick(); }},
      {"ads close", [] { EXPECT_TRUE(rescue::app::MakeAdHooks().closeAd()); }},
  };
  for (const auto& [name, close] : closings) {
    // The list is emptied for each way of closing, so a pause is reported under the name of the
    // one that caused it. The ad is shown again each round without being loaded again.
    pauses.clear();
    house->showInterstitial();
    ASSERT_TRUE(PanelUp()) << name;
    EXPECT_FALSE(engine::Audio::paused()) << name << ": the game hears of the ad at its next frame";
    Frames(1);
    EXPECT_TRUE(engine::Audio::paused()) << name;
    // The panel is down as soon as the call returns, but the sound comes back only at the next
    // frame, so the two are looked at on either side of Frames(1).
    close();
    EXPECT_FALSE(PanelUp()) << name;
    Frames(1);
    EXPECT_FALSE(engine::Audio::paused()) << name;
    EXPECT_TRUE(pauses.empty()) << name;
  }
}

TEST_F(HouseInterstitialWiringTest, SoundPausedBeforeItStaysPausedAfterIt) {
  rescue::app::AdPauseWiring wiring;
  engine::Audio::SetPaused(true);
  house->showInterstitial();
  Frames(1);
  house->hideInterstitial();
  Frames(1);
  EXPECT_TRUE(engine::Audio::paused());
}

TEST_F(HouseInterstitialWiringTest, AdsCloseFindsNothingToCloseWhenThePanelIsDown) {
  const rescue::app::AdHooks hooks = rescue::app::MakeAdHooks();
  EXPECT_FALSE(hooks.closeAd());
  house->showInterstitial();
  house->hideInterstitial();
  EXPECT_FALSE(hooks.closeAd()) << "closed already";
  // The count stands at 1 after one show and one hide. The two calls to closeAd that found
  // nothing, before and after, must not move it.
  EXPECT_EQ(house->imprCount, 1) << "only the one close stepped the house ad on";
}

TEST_F(HouseInterstitialWiringTest, AStandInAdOnScreenIsClosedFirst) {
  const rescue::app::AdHooks hooks = rescue::app::MakeAdHooks();
  // Both ads are up at once and each call closes one: the network's ad first, with the panel still
  // up, then the panel.
  house->showInterstitial();
  Show(AdKind::Interstitial);
  EXPECT_TRUE(hooks.closeAd());
  EXPECT_FALSE(AdStage::Current());
  EXPECT_TRUE(PanelUp());
  EXPECT_TRUE(hooks.closeAd());
  EXPECT_FALSE(PanelUp());
}

TEST_F(HouseInterstitialWiringTest, NothingIsSentOnceTheWiringIsGone) {
  {
    // The wiring goes before any frame has run, so the sound is not paused for the panel, and
    // hiding it later has nothing to undo.
    rescue::app::AdPauseWiring wiring;
    house->showInterstitial();
  }
  Frames(1);
  house->hideInterstitial();
  Frames(1);
  EXPECT_TRUE(pauses.empty());
  EXPECT_FALSE(engine::Audio::paused());
}

TEST_F(AdStageWiringTest, ScenarioHooksSteerAndReadTheStandIns) {
  const rescue::app::AdHooks hooks = rescue::app::MakeAdHooks();
  // The hooks name networks by text and use the app's own AdEnd, so these lines also test the
  // translation to the stage's types. ADMOB still having fill shows that only the named network
  // was changed.
  hooks.setFill("PLINTH", false);
  hooks.setEnd("IRONSOURCE", rescue::app::AdEnd::Skip);
  EXPECT_FALSE(AdStage::fill(AdNetwork::PLINTH));
  EXPECT_TRUE(AdStage::fill(AdNetwork::ADMOB));
  EXPECT_EQ(AdStage::end(AdNetwork::IRONSOURCE), sdks::AdEnd::Skip);

  EXPECT_FALSE(hooks.closeAd()) << "nothing to close";
  Show(AdKind::Rewarded);
  // Counts a house interstitial without showing a panel. It is reported under "KAVOADS", apart
  // from the rewarded ad counted for "ADMOB".
  AdStage::CountHouseInterstitial();
  sdks::NativePopup().showAlertBox(sdks::NativeActivity::currentActivity().getApplicationContext(), "Hello");
  EXPECT_EQ(hooks.shownSinceMark("ADMOB", "rewarded"), 1);
  EXPECT_EQ(hooks.shownSinceMark("KAVOADS", "interstitial"), 1);
  EXPECT_EQ(hooks.shownSinceMark("ADMOB", "interstitial"), 0);
  EXPECT_EQ(hooks.alertsSinceMark(), std::vector<std::string>{"Hello"});
  EXPECT_TRUE(hooks.closeAd());
  EXPECT_FALSE(AdStage::Current());

  // Moves the starting point of the counts: the rewarded ad and the alert reported a moment ago
  // now count as 0 and none.
  hooks.mark();
  EXPECT_EQ(hooks.shownSinceMark("ADMOB", "rewarded"), 0);
  EXPECT_TRUE(hooks.alertsSinceMark().empty());
}

}  // namespace
