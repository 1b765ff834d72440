/*
 * Tests how a new balance reaches the cash texts of the main menu, the vehicle screens and the
 * level selection. BuildMenus puts these screens and the reward panel into one scene, and a
 * claimed reward then starts the count, which is followed in game time. A scene without menus
 * checks that the same call finds nothing to do.
 */
#include "wallet/menu_cash_fanout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui_builder.h"
#include "menus/level_controller.h"
#include "menus/ui_controller.h"
#include "menus/vehicle_manager.h"
#include "tests/wallet/wallet_fixture.h"
#include "wallet/cash_bundles_manager.h"
#include "wallet/rewards_by_videos.h"

namespace rescue::testing {
namespace {

using engine::GameObject;

class MenuCashFanoutTest : public WalletTest {
 protected:
  // The three menu screens with their cash texts; the helicopter screen is hidden.
  void BuildMenus() {
    // The callback fills the scene and stores the pointers that the helpers below read, so
    // BuildMenus must run before any of them.
    BuildScene([this](engine::Scene& scene) {
      GameObject& ui = engine::UiCanvas(scene, "UI_Controller");
      menu = &ui.AddComponent<UI_Controller>();
      menu->playerCash = &engine::UiText(ui, "playerCash", "", {0.5f, 0.5f}, {}, {200, 40});
      // The order gives the index: 0 is the ambulance screen and 1 the helicopter screen, on which
      // VehicleCash and the hiding below rely.
      for (const char* tag : {VehicleManager::kAmbulanceTag, VehicleManager::kHelicopterTag}) {
        GameObject& screen = engine::UiPanel(ui, std::string(tag) + "Selection", {0.5f, 0.5f}, {}, {600, 400});
        auto& vehicles = screen.AddComponent<VehicleManager>();
        vehicles.playerTag = tag;
        vehicles.playerCash = &engine::UiText(screen, "playerCash", "", {0.5f, 0.5f}, {}, {200, 40});
        menu->vehicleManager.emplace_back(&vehicles);
      }
      GameObject& levelPanel = engine::UiPanel(ui, "levelSelection_Panel", {0.5f, 0.5f}, {}, {600, 400});
      levels = &levelPanel.AddComponent<LevelController>();
      levels->playerCash = &engine::UiText(levelPanel, "playerCash", "", {0.5f, 0.5f}, {}, {200, 40});
      GameObject& rewards = engine::UiPanel(ui, "rewardsByVideos", {0.5f, 0.5f}, {}, {600, 400});
      panel = &rewards.AddComponent<rewardsByVideos>();
    });
    Frames(1);
    // Hidden only after the first frame: the text was built empty, and the test expects it to hold
    // the starting "0" and stay there.
    menu->vehicleManager[1]->gameObject().SetActive(false);
  }
  std::string MenuCash() const { return menu->playerCash->text; }
  std::string VehicleCash(int i) const { return menu->vehicleManager[static_cast<std::size_t>(i)]->playerCash->text; }
  std::string LevelCash() const { return levels->playerCash->text; }

  UI_Controller* menu = nullptr;
  LevelController* levels = nullptr;
  rewardsByVideos* panel = nullptr;
};

TEST_F(MenuCashFanoutTest, AVideoRewardCountsTheMainMenuTheShownVehicleScreenAndTheLevelsUp) {
  BuildMenus();
  ASSERT_EQ(MenuCash(), "0");
  // Slot 0 is the free claim, so it pays without a video to complete.
  panel->functionVideo(0);
  EXPECT_EQ(Balance(), 100);
  // Ends just before the 2.7 s pause does; one more second is enough for the whole count.
  GameSeconds(2.69);
  EXPECT_EQ(MenuCash(), "0");
  GameSeconds(1);
  EXPECT_EQ(MenuCash(), "100");
  EXPECT_EQ(VehicleCash(0), "100");
  EXPECT_EQ(VehicleCash(1), "0") << "a hidden vehicle screen is not counted";
  EXPECT_EQ(LevelCash(), "100");

  wallet().Update_Cash(0);  // the wallet's own fan-out is the same
  GameSeconds(4);
  // An amount of 0 must leave the text on the balance.
  EXPECT_EQ(MenuCash(), "100");
}

TEST_F(MenuCashFanoutTest, WithoutMenuScreensNothingIsCounted) {
  BuildScene();
  Frames(1);
  CountMenuScreensUp(100);  // the wallet outside the menus: nothing to count, nothing breaks
  EXPECT_EQ(UI_Controller::instance.Get(), nullptr);
}

}  // namespace
}  // namespace rescue::testing
