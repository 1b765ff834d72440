/*
 * Tests the wallet's panel: its own video, which pays when the end is reported, and the
 * confirmation it shows for a reward slot.
 */
#include "wallet/in_app_game_cont.h"

#include <gtest/gtest.h>

#include "tests/wallet/wallet_fixture.h"
#include "wallet/cash_bundles_manager.h"

namespace rescue::testing {
namespace {

class InAppGameContTest : public WalletTest {};

TEST_F(InAppGameContTest, ItsVideoPaysAHundredOnlyWhenWatchedAndOnlyOnce) {
  BuildScene();
  Frames(1);
  morePanel().watchVideo();
  EXPECT_EQ(Events("watch-video-EarnCoins"), 1);
  EXPECT_EQ(Balance(), 0);
  CompleteVideo();
  CompleteVideo();
  EXPECT_EQ(Balance(), 100);
  EXPECT_FALSE(At("morePanel/panelConfirmation")->activeSelf()) << "this video shows no message";
}

struct SlotCase {
  int slot;
  const char* shown;
};

TEST_F(InAppGameContTest, TheConfirmationNamesEachSlotsRewardAndKeepsItsTextForOthers) {
  BuildScene();
  Frames(1);
  // The order matters: slots 2 and -1 have no text of their own and show what slot 1 left.
  const SlotCase cases[] = {{0, "100 CASH !"}, {1, "1000 CASH !"}, {2, "1000 CASH !"}, {-1, "1000 CASH !"}};
  for (const SlotCase& c : cases) {
    // Both objects start each round in the opposite state, so the checks prove that this very call
    // switched them.
    At("morePanel/blackOut")->SetActive(true);
    At("morePanel/panelConfirmation")->SetActive(false);
    morePanel().giveReward_VIDEOS(c.slot);
    EXPECT_FALSE(At("morePanel/blackOut")->activeSelf()) << c.slot;
    EXPECT_TRUE(At("morePanel/panelConfirmation")->activeSelf()) << c.slot;
    EXPECT_EQ(morePanel().confirmCash->text, c.shown) << c.slot;
  }
}

}  // namespace
}  // namespace rescue::testing
