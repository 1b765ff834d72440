/*
 * Tests a cash display from its button calls to the text it shows. A video pays only when its end
 * is reported, through a callback that may outlive the display. Displays sit in a shared static
 * list that a credit walks through, and each one either counts up from the number in its text or,
 * when it cannot count, takes the new balance at once.
 */
#include "wallet/cash_plus_button.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "tests/wallet/wallet_fixture.h"
#include "wallet/cash_bundles_manager.h"
#include "wallet/in_app_game_cont.h"

namespace rescue::testing {
namespace {

class CashPlusButtonTest : public WalletTest {};

TEST_F(CashPlusButtonTest, AWatchedVideoPaysOnceAndShowsTheDefaultMessageWhichIsKept) {
  SetBalance(20);
  BuildScene();
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  display.zWatchVideo();
  EXPECT_EQ(Events("watch-video-EarnCoins"), 1);
  EXPECT_EQ(Balance(), 20) << "nothing is paid before the video ends";

  CompleteVideo();
  EXPECT_EQ(Balance(), 120);
  // The default message is written into the field as well as shown; a text set there later, such
  // as "Bonus!" below, is kept.
  EXPECT_EQ(display.message_to_show, "100 cash!");
  EXPECT_EQ(morePanel().confirmCash->text, "100 cash!");
  EXPECT_TRUE(At("morePanel/panelConfirmation")->activeSelf());

  CompleteVideo();  // a network that reports the same video twice
  // The repeated report pays nothing: 20 + 100 stays 120 until a new video is asked for.
  EXPECT_EQ(Balance(), 120);

  display.message_to_show = "Bonus!";
  display.zWatchVideo();
  CompleteVideo();
  EXPECT_EQ(Balance(), 220);
  EXPECT_EQ(morePanel().confirmCash->text, "Bonus!");
}

TEST_F(CashPlusButtonTest, AVideoRewardForADisplayThatIsGoneIsNotPaid) {
  BuildScene();
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  display.zWatchVideo();
  engine.Destroy(&display.gameObject());
  // Lets the removal take effect before the video ends, so the reward finds its display gone.
  Frames(1);
  CompleteVideo();
  EXPECT_EQ(Balance(), 0);
  EXPECT_TRUE(LogHas("ignored"));
}

TEST_F(CashPlusButtonTest, ItsButtonsOpenTheWalletAndCloseItsPopup) {
  BuildScene();
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  display.zCashBundles();
  EXPECT_TRUE(Active("canvasGameobject/morePanel"));
  display.panelOff();
  EXPECT_FALSE(display.popup_confirmation->activeSelf());
  display.popup_confirmation = nullptr;
  display.panelOff();  // nothing to close
}

TEST_F(CashPlusButtonTest, TheRegistrySkipsDestroyedDisplaysDropsThemAtTheNextAndEmptiesOnQuit) {
  BuildScene();
  cashPlusButton& gone = AddDisplay("gone");
  cashPlusButton& kept = AddDisplay("kept");
  Frames(1);
  ASSERT_EQ(cashPlusButton::instances.size(), 2u);
  cashPlusButton::addInList(&kept);
  EXPECT_EQ(cashPlusButton::instances.size(), 2u) << "a listed display is not added twice";

  engine.Destroy(&gone.gameObject());
  Frames(1);
  cashBundlesManager::addCash(30);  // skips the entry of the destroyed display
  GameSeconds(4);
  EXPECT_EQ(kept.cashText->text, "30$");
  // Still two: a refresh passes over the dead entry without removing it.
  EXPECT_EQ(cashPlusButton::instances.size(), 2u);

  AddDisplay("new");
  // Adding drops the dead entry first: 2 - 1 + 1 = 2.
  EXPECT_EQ(cashPlusButton::instances.size(), 2u);

  engine.SendApplicationQuit();
  EXPECT_TRUE(cashPlusButton::instances.empty());
}

TEST_F(CashPlusButtonTest, ADisplayWhoseTextIsNotAnAmountShowsTheBalanceAtOnce) {
  BuildScene();
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  // Without its outer dollar signs this is "lots", which gives no number to count from.
  display.cashText->text = "$lots$";
  cashBundlesManager::addCash(75);
  EXPECT_EQ(display.cashText->text, "75$");
  EXPECT_TRUE(LogHas("not an amount"));
}

TEST_F(CashPlusButtonTest, DollarSignsAreTrimmedFromBothEndsBeforeCounting) {
  BuildScene();
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  // The count starts from the text, 40, although the stored balance is 0 before the credit.
  display.cashText->text = "$$40$";
  cashBundlesManager::addCash(60);
  GameSeconds(2.75);
  EXPECT_EQ(display.cashText->text, "40$") << "the first step shows the start value";
  GameSeconds(2);
  EXPECT_EQ(display.cashText->text, "60$");
}

TEST_F(CashPlusButtonTest, AHiddenDisplayShowsTheNewBalanceWithoutCounting) {
  BuildScene();
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  // A hidden display must be right at once, with no frame run after the credit.
  display.gameObject().SetActive(false);
  cashBundlesManager::addCash(45);
  EXPECT_EQ(display.cashText->text, "45$");
}

}  // namespace
}  // namespace rescue::testing
