/*
 * Drives the wallet through its static calls and checks the stored balance, the displays, the
 * sounds and the log. A credit or debit is stored at once, while a visible display holds its old
 * text for a pause and then counts to the new balance over later frames. A typical test stores a
 * balance, builds the scene, adds a display and runs one frame before it changes anything, then
 * moves game time past the pause and the count.
 */
#include "wallet/cash_bundles_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "game/state/pref_keys.h"
#include "tests/wallet/wallet_fixture.h"
#include "wallet/cash_plus_button.h"
#include "wallet/in_app_game_cont.h"

namespace rescue::testing {
namespace {

using Kind = engine::AudioEvent::Kind;

// Watch records the texts that were really shown and Counted lists the expected ones, so a test
// can compare the whole count and not only its end.
class CashBundlesManagerTest : public WalletTest {
 protected:
  // Every text the display shows from now on, one entry per change, for `seconds` of game time.
  std::vector<std::string> Watch(const cashPlusButton& display, double seconds) {
    // The text at the start is the first entry even if nothing changes, so `shown.back()` below
    // has an element to read.
    std::vector<std::string> shown{display.cashText->text};
    const double end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) {
      Frames(1);
      // Looked at once per frame: two changes within one frame would be recorded as one.
      if (display.cashText->text != shown.back()) shown.push_back(display.cashText->text);
    }
    return shown;
  }
  // The sign of `by` picks the direction and must lead from `from` to `to`. The end value is added
  // after the loop, so it appears exactly once: 250, 350, 5 gives 250$, 255$ and so on to 345$,
  // then 350$, 21 entries.
  static std::vector<std::string> Counted(int from, int to, int by) {
    std::vector<std::string> values;
    for (int v = from; by > 0 ? v < to : v > to; v += by) values.push_back(std::to_string(v) + "$");
    values.push_back(std::to_string(to) + "$");
    return values;
  }
};

TEST_F(CashBundlesManagerTest, ACreditCountsTheDisplaysUpAfterTheirPauseWithOneCoinSound) {
  SetBalance(250);
  BuildScene();
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  ASSERT_EQ(display.cashText->text, "250$");

  cashBundlesManager::addCash(100);
  EXPECT_EQ(Balance(), 350);
  EXPECT_EQ(Played(Kind::Play, "coinRefresh"), 1);

  // Stops just short of the 2.7 s pause, so that Watch starts on the old text and catches the
  // first step.
  GameSeconds(2.69);
  EXPECT_EQ(display.cashText->text, "250$") << "the display holds still for 2.7 s";
  EXPECT_EQ(Watch(display, 1.0), Counted(250, 350, 5));
  EXPECT_EQ(Played(Kind::Play, "coinRefresh"), 1) << "the count itself is silent";
}

TEST_F(CashBundlesManagerTest, ADebitToZeroCountsDown) {
  SetBalance(1000);
  BuildScene();
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  cashBundlesManager::addCash(-1000);
  EXPECT_EQ(Balance(), 0);
  GameSeconds(2.69);
  // The step grows with the change: 1000 goes in 20 steps of 50, as 100 went in 20 steps of 5 in
  // the test before, so both counts fit in the same second.
  EXPECT_EQ(Watch(display, 1.0), Counted(1000, 0, -50));
  EXPECT_EQ(display.cashText->text, "0$");
}

TEST_F(CashBundlesManagerTest, ADisplayCreatedAfterACreditShowsTheBalanceAtOnceWithoutSound) {
  BuildScene();
  Frames(1);
  cashBundlesManager::addCash(500);
  // Forgets the sound of the credit itself, so the zero expected below speaks for the later
  // display alone.
  engine::Audio::recorder()->Clear();
  cashPlusButton& later = AddDisplay("later", "7$");
  EXPECT_EQ(later.cashText->text, "500$");
  GameSeconds(4);
  EXPECT_EQ(later.cashText->text, "500$");
  EXPECT_EQ(Played(Kind::Play, "coinRefresh"), 0);
}

TEST_F(CashBundlesManagerTest, WithoutAWalletCreditsAndSetsAreStoredAndNoDisplayMoves) {
  SetBalance(40);
  BuildScene({}, /*withWallet=*/false);
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  cashBundlesManager::addCash(100);
  EXPECT_EQ(Balance(), 140);
  cashBundlesManager::setCash(900);
  EXPECT_EQ(Balance(), 900);
  EXPECT_TRUE(LogHas("prefs   900"));
  // Four seconds would cover the pause and the count, so an unchanged text means that no count was
  // started.
  GameSeconds(4);
  EXPECT_EQ(display.cashText->text, "40$");
  // The wallet's canvas operations have nothing to act on and say nothing.
  cashBundlesManager::showCashBundle();
  cashBundlesManager::hideCashBundleS();
  cashBundlesManager::popub_message("hello");
}

TEST_F(CashBundlesManagerTest, TwoCreditsASecondApartEndOnTheLaterBalance) {
  BuildScene();
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  cashBundlesManager::addCash(100);
  // One second falls inside the first credit's 2.7 s pause, so the second credit arrives before
  // the first count begins. The display must still end on 200$, not on the 100$ of the first.
  GameSeconds(1);
  cashBundlesManager::addCash(100);
  GameSeconds(6);
  EXPECT_EQ(display.cashText->text, "200$");
}

TEST_F(CashBundlesManagerTest, ACreditNeverWrapsTheBalance) {
  const int kMax = std::numeric_limits<int>::max();
  // With 50 left to the largest int, a credit of 100 stops at the limit and logs it.
  SetBalance(kMax - 50);
  BuildScene();
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  cashBundlesManager::addCash(100);
  EXPECT_EQ(Balance(), kMax);
  EXPECT_TRUE(LogHas("out of range"));
  GameSeconds(4);
  EXPECT_EQ(display.cashText->text, std::to_string(kMax) + "$");
}

TEST_F(CashBundlesManagerTest, OnlyTheLastRefreshHookIsCalledAndAFailingHookIsSwallowed) {
  BuildScene();
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  // The hook runs before addCash returns, so these counters are read without running a frame. The
  // hooks refer to these locals and are replaced before the test ends.
  int first = 0, second = 0;
  cashBundlesManager::setRefreshDelegate([&] { ++first; });
  cashBundlesManager::setRefreshDelegate([&] { ++second; });
  cashBundlesManager::addCash(10);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  cashBundlesManager::setRefreshDelegate([] { throw std::runtime_error("hook broke"); });
  cashBundlesManager::addCash(10);
  EXPECT_TRUE(LogHas("hook broke"));
  cashBundlesManager::setRefreshDelegate(nullptr);
  cashBundlesManager::addCash(10);
  // Three credits of 10 make 30, including the one whose hook threw.
  GameSeconds(4);
  EXPECT_EQ(display.cashText->text, "30$") << "the displays were refreshed before each hook";
}

TEST_F(CashBundlesManagerTest, ChangesOutsideTheWalletWaitForTheNextRefresh) {
  SetBalance(300);
  BuildScene();
  cashPlusButton& display = AddDisplay("display");
  Frames(1);
  SetBalance(100);  // a purchase on a vehicle screen
  GameSeconds(4);
  EXPECT_EQ(display.cashText->text, "300$");
  // The credit is added to the stored 100 and not to the 300 on display: 100 + 50 = 150, so the
  // display counts down.
  cashBundlesManager::addCash(50);
  GameSeconds(4);
  EXPECT_EQ(display.cashText->text, "150$");
}

TEST_F(CashBundlesManagerTest, TheFirstWalletIsKeptAcrossScenesASecondOneComplainsAndLivesOn) {
  BuildScene();
  cashBundlesManager* first = &wallet();
  cashBundlesManager::setRefreshDelegate([] {});
  // The new scene brings a wallet of its own while the first one outlives the load, which is how
  // two come to exist.
  engine.RegisterScene("Env", [](engine::Scene& scene) {
    scene.CreateObject("cashBundlesManager").AddComponent<cashBundlesManager>();
  });
  engine.LoadScene("Env");
  Frames(2);
  EXPECT_EQ(cashBundlesManager::instance.Get(), first);
  EXPECT_TRUE(LogHas("Violation of Singelton pattern cashBundlesManager"));
  EXPECT_EQ(engine.FindObjectsOfType<cashBundlesManager>().size(), 2u);
  // The newcomer emptied the hook: a refresh calls nothing that was set before.
  cashBundlesManager::addCash(5);
  EXPECT_EQ(Balance(), 5);
}

TEST_F(CashBundlesManagerTest, TheBalanceKeyIsTakenFromTheWalletOnItsFirstFrame) {
  BuildScene();
  wallet().CASH_STR_ASSIGN = "Coins";
  Frames(1);
  EXPECT_EQ(cashBundlesManager::CASH_STR, "Coins");
  cashBundlesManager::addCash(70);
  EXPECT_EQ(engine::Prefs::GetInt("Coins", 0), 70);
  EXPECT_EQ(cashBundlesManager::getCash(), 70);
  // The fixture's Balance() does not follow CASH_STR, so zero here shows that the credit left the
  // usual key alone.
  EXPECT_EQ(Balance(), 0);
}

TEST_F(CashBundlesManagerTest, AnEmptyBalanceKeyIsRefused) {
  BuildScene();
  wallet().CASH_STR_ASSIGN = "";
  Frames(1);
  EXPECT_EQ(cashBundlesManager::CASH_STR, std::string(keys::kTotalStars));
  EXPECT_TRUE(LogHas("CASH_STR_ASSIGN is empty"));
}

TEST_F(CashBundlesManagerTest, TheCanvasOpensWithItsMoreCashPanelAndClosesAlone) {
  BuildScene();
  Frames(1);
  cashBundlesManager::showCashBundle();
  EXPECT_TRUE(Active("canvasGameobject"));
  EXPECT_TRUE(Active("canvasGameobject/morePanel"));
  cashBundlesManager::hideCashBundleS();
  // Hiding switches off only the canvas; the panel's own flag stays on, so it is there again when
  // the canvas opens.
  EXPECT_FALSE(Active("canvasGameobject"));
  EXPECT_TRUE(At("canvasGameobject/morePanel")->activeSelf()) << "the panel keeps its own state";

  cashBundlesManager::popub_message("Thanks!");
  EXPECT_TRUE(At("morePanel/panelConfirmation")->activeSelf());
  EXPECT_FALSE(At("morePanel/blackOut")->activeSelf());
  EXPECT_EQ(morePanel().confirmCash->text, "Thanks!");
}

TEST_F(CashBundlesManagerTest, AWalletWithoutItsSceneObjectsWarnsAndCarriesOn) {
  BuildScene();
  // Cleared before the first frame, so the wallet starts without them. Each missing reference gets
  // its own warning and the credit is still stored.
  wallet().canvasGameobject = nullptr;
  wallet().InAppScript = nullptr;
  wallet().coinRefreshSound = nullptr;
  Frames(1);
  cashBundlesManager::showCashBundle();
  cashBundlesManager::popub_message("x");
  cashBundlesManager::addCash(10);
  EXPECT_EQ(Balance(), 10);
  EXPECT_TRUE(LogHas("canvasGameobject is not set"));
  EXPECT_TRUE(LogHas("InAppScript is not set"));
  EXPECT_TRUE(LogHas("coinRefreshSound is not set"));
}

}  // namespace
}  // namespace rescue::testing
