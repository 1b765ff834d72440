// Wallet components in a scene that set none of their fields: every operation warns or does
// nothing, and nothing crashes.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/wallet/wallet_fixture.h"
#include "wallet/cash_bundles_manager.h"
#include "wallet/cash_plus_button.h"
#include "wallet/in_app_game_cont.h"
#include "wallet/rewards_by_videos.h"
#include "wallet/script_to_close.h"

namespace rescue::testing {
namespace {

class UnwiredWalletTest : public WalletTest {};

TEST_F(UnwiredWalletTest, EveryOperationOfAnUnwiredComponentIsSafe) {
  cashBundlesManager* wallet = nullptr;
  cashPlusButton* display = nullptr;
  IN_APP_GameCont* more = nullptr;
  rewardsByVideos* rewards = nullptr;
  BuildScene(
      [&](engine::Scene& scene) {
        engine::GameObject& bare = scene.CreateObject("bare");
        wallet = &bare.AddComponent<cashBundlesManager>();
        display = &bare.AddComponent<cashPlusButton>();
        more = &bare.AddComponent<IN_APP_GameCont>();
        rewards = &bare.AddComponent<rewardsByVideos>();
        scene.CreateObject("closer").AddComponent<scriptToClose>();
      },
      /*withWallet=*/false);
  Frames(1);
  cashBundlesManager::addCash(100);
  cashBundlesManager::setCash(100);
  cashBundlesManager::showCashBundle();
  cashBundlesManager::hideCashBundleS();
  cashBundlesManager::popub_message("m");
  wallet->Update_Cash(100);
  display->refreshCash(true);
  display->incWithAnim(0, 100);
  display->zCashBundles();
  display->panelOff();
  display->zWatchVideo();
  CompleteVideo();
  more->popup_dg("m");
  more->giveReward_VIDEOS(1);
  more->watchVideo();
  CompleteVideo();
  for (int slot : {0, 1, 2}) rewards->functionVideo(slot);
  CompleteVideo();
  GameSeconds(4);
  // Set to 100, then the display's video, the more-cash video and the free claim pay 100 each;
  // the bundle's first video only counts.
  EXPECT_EQ(Balance(), 400);
  EXPECT_TRUE(LogHas("has no cashText"));
  EXPECT_TRUE(LogHas("texts_ has no claim label"));
  EXPECT_TRUE(LogHas("confirmCash is not set"));
}

}  // namespace
}  // namespace rescue::testing
