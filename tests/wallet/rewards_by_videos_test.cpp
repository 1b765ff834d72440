/*
 * Tests the reward panel's two slots: slot 0 pays once for free, and slot 1 counts watched videos
 * down in Prefs and pays when none is left. A press on a button calls functionVideo, and for slot
 * 1 the counter moves only when CompleteVideo reports the end. The first frame writes the starting
 * counter, so tests that need another value store it after BuildPanel.
 */
#include "wallet/rewards_by_videos.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/ui/ui_builder.h"
#include "game/state/pref_keys.h"
#include "tests/wallet/wallet_fixture.h"
#include "wallet/cash_bundles_manager.h"
#include "wallet/cash_plus_button.h"
#include "wallet/in_app_game_cont.h"

namespace rescue::testing {
namespace {

using engine::Prefs;

class RewardsByVideosTest : public WalletTest {
 protected:
  // The panel with its two slot buttons, each labelled by its "Text" child.
  void BuildPanel(bool withWallet = true) {
    BuildScene(
        [this](engine::Scene& scene) {
          engine::GameObject& ui = engine::UiCanvas(scene, "videoRewards");
          panel = &ui.AddComponent<rewardsByVideos>();
          for (int slot = 0; slot < 2; ++slot) {
            // The handler reads `panel` at the time of the press, so after a second build it
            // reaches the newer panel.
            auto& button = engine::UiButton(ui, "functionVideo_" + std::to_string(slot), "", {0.5f, 0.5f}, {},
                                            {200, 50}, [this, slot] { panel->functionVideo(slot); });
            // Added in slot order, since the index in both lists is the slot number.
            panel->buttons.emplace_back(&button.gameObject());
            panel->texts_.emplace_back(button.gameObject().FindChild("Text")->GetComponent<engine::Text>());
          }
        },
        withWallet);
    // By the end of this frame the panel has set up its counter and labels, so tests can read them
    // right away.
    Frames(1);
  }
  bool Press(int slot) {
    return At("functionVideo_" + std::to_string(slot))->GetComponent<engine::Button>()->Press();
  }
  std::string Label(int slot) const { return panel->texts_[static_cast<std::size_t>(slot)]->text; }
  // The odd default keeps a missing counter from passing for a real count.
  static int VideosLeft() { return Prefs::GetInt(keys::PpVidsKey(1), -99); }

  rewardsByVideos* panel = nullptr;
};

TEST_F(RewardsByVideosTest, TheFirstRunSetsUpTheCounterOnce) {
  BuildPanel();
  EXPECT_EQ(Label(0), "CLAIM");
  EXPECT_EQ(Label(1), "WATCH 3 VIDEOS");
  EXPECT_EQ(VideosLeft(), 3);
  EXPECT_EQ(Prefs::GetInt(keys::kFirstTime, 0), 10);
  EXPECT_EQ(panel->arrayIntVids, (std::vector<int>{1, 3, 0}));

  Prefs::SetInt(keys::PpVidsKey(1), 2);
  // A second set-up must leave the 2 alone; going back to 3 would take away a video already
  // watched.
  panel->oneTimeOnly();
  EXPECT_EQ(VideosLeft(), 2) << "the set-up happens once per install";
}

TEST_F(RewardsByVideosTest, TheFreeClaimPaysAHundredOnceAndLocksItsButton) {
  BuildPanel();
  cashPlusButton& display = AddDisplay("display");
  // Opens the canvas first, so that the claim has a panel to close.
  cashBundlesManager::showCashBundle();
  Frames(1);

  EXPECT_TRUE(Press(0));
  EXPECT_EQ(Balance(), 100);
  EXPECT_EQ(Events("watch_video_for_cash_bundle"), 0) << "the claim needs no video";
  EXPECT_FALSE(At("canvasGameobject/morePanel")->activeSelf());
  EXPECT_EQ(morePanel().confirmCash->text, "100 CASH !");
  EXPECT_EQ(Label(0), "CLAIMED");
  EXPECT_EQ(Prefs::GetInt(keys::kClaimer1, 0), 10);
  EXPECT_EQ(Played(engine::AudioEvent::Kind::Play, "coinRefresh"), 1);

  EXPECT_FALSE(Press(0)) << "the claim button no longer reacts";
  // Goes around the locked button and still pays nothing, so the claim does not depend on the
  // button alone.
  panel->functionVideo(0);
  EXPECT_EQ(Balance(), 100);
  GameSeconds(4);
  EXPECT_EQ(display.cashText->text, "100$");
}

TEST_F(RewardsByVideosTest, TheBundlePaysAThousandOnEveryThirdWatchedVideo) {
  BuildPanel();
  // The counter goes 3, 2, 1; the third video pays and sets it back to 3, so the label never reads
  // 0.
  const char* labels[] = {"WATCH 2 VIDEOS", "WATCH 1 VIDEOS", "WATCH 3 VIDEOS"};
  for (int video = 0; video < 3; ++video) {
    // Emptied in each round, so the text checked after the loop can only come from the third
    // video.
    morePanel().confirmCash->text = "";
    EXPECT_TRUE(Press(1));
    EXPECT_EQ(Events("watch_video_for_cash_bundle"), video + 1);
    CompleteVideo();
    EXPECT_EQ(Label(1), labels[video]) << "video " << video + 1;
    EXPECT_EQ(Balance(), video < 2 ? 0 : 1000) << "video " << video + 1;
  }
  EXPECT_EQ(morePanel().confirmCash->text, "1000 CASH !");
  EXPECT_EQ(VideosLeft(), 3);
  EXPECT_EQ(Label(0), "CLAIM") << "the bundle does not take the free claim";
}

TEST_F(RewardsByVideosTest, AStoredCounterAtEitherEndOfTheRangeNeverWraps) {
  // One less than the smallest int would wrap to the largest; a counter that low is taken as
  // nothing left to watch, so it pays 1000 and starts again at 3. The largest int just loses one
  // and pays nothing.
  struct Case {
    int stored;
    int leftAfter;
    int paid;
  } cases[] = {{std::numeric_limits<int>::min(), 3, 1000},  // nothing left to watch: pays, starts again
               {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1, 0}};
  BuildPanel();
  for (const Case& c : cases) {
    // The first case leaves 1000 behind, so each payment is measured from the balance before it.
    const int before = Balance();
    Prefs::SetInt(keys::PpVidsKey(1), c.stored);
    EXPECT_TRUE(Press(1));
    CompleteVideo();
    EXPECT_EQ(VideosLeft(), c.leftAfter) << c.stored;
    EXPECT_EQ(Balance() - before, c.paid) << c.stored;
  }
}

TEST_F(RewardsByVideosTest, AVideoThatIsNotWatchedToTheEndChangesNothing) {
  BuildPanel();
  EXPECT_TRUE(Press(1));
  // The network closed the video early: it reports no reward. The next request replaces the
  // callback, so the earlier one can never pay late.
  EXPECT_TRUE(Press(1));
  // Two requests and two reports, yet only one callback is left and it runs once: 3 becomes 2, not
  // 1.
  CompleteVideo();
  CompleteVideo();
  EXPECT_EQ(VideosLeft(), 2) << "one watched video, counted once";
  EXPECT_EQ(Label(1), "WATCH 2 VIDEOS");
  EXPECT_EQ(Balance(), 0);
}

TEST_F(RewardsByVideosTest, TheCounterSurvivesARestart) {
  BuildPanel();
  Press(1);
  CompleteVideo();
  ASSERT_EQ(VideosLeft(), 2);
  // A new scene over the same stored values acts as the restart; the label must come from the
  // stored 2, not from a fresh 3.
  BuildPanel();
  EXPECT_EQ(Label(1), "WATCH 2 VIDEOS");
}

TEST_F(RewardsByVideosTest, OnlyItsTwoSlotsAskForVideos) {
  BuildPanel();
  // The slots are 0 and 1, so 2 and -1 lie just past either end.
  panel->functionVideo(2);
  panel->resumeFromVideo(-1);
  EXPECT_EQ(Events("watch_video_for_cash_bundle"), 0);
  EXPECT_EQ(Balance(), 0);
  EXPECT_TRUE(LogHas("there is no reward slot 2"));
}

TEST_F(RewardsByVideosTest, WithoutAWalletTheClaimStillPaysItsUsualAmount) {
  BuildPanel(/*withWallet=*/false);
  EXPECT_TRUE(Press(0));
  // There is no wallet table to read the amount from, and the claim still pays 100.
  EXPECT_EQ(Balance(), 100);
  EXPECT_EQ(Label(0), "CLAIMED");
  EXPECT_TRUE(LogHas("no wallet"));
}

TEST_F(RewardsByVideosTest, TheWalletsAmountTableSetsTheBundle) {
  BuildPanel();
  wallet().cashRewards_Videos = {100, 2500};
  // With one video left, a single watched one pays. Entry 1 of the table above is the bundle's
  // amount.
  Prefs::SetInt(keys::PpVidsKey(1), 1);
  Press(1);
  CompleteVideo();
  EXPECT_EQ(Balance(), 2500);
}

}  // namespace
}  // namespace rescue::testing
