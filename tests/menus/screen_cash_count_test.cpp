// The cash count of each menu screen: its own text, its coin sound (the level selection borrows
// the main menu's), and where it stops.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/settings/prefs.h"
#include "game/game_clips.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "menus/level_controller.h"
#include "menus/ui_controller.h"
#include "menus/vehicle_manager.h"
#include "tests/menus/menu_screens_fixture.h"
#include "wallet/menu_cash_fanout.h"

namespace rescue::testing {
namespace {

using engine::AudioEvent;
using engine::Prefs;

class ScreenCashCountTest : public MenuScreensTest {
 protected:
  void Open(bool withMainMenu = true) {
    Constant::SelectedMode = 0;
    BuildMenu([this, withMainMenu](engine::GameObject& canvas) {
      if (withMainMenu) menu = &AddMainMenu(canvas);
      vehicles = &AddVehicleScreen(canvas, VehicleManager::kAmbulanceTag);
      AddVehicleScreen(canvas, VehicleManager::kHelicopterTag).gameObject().SetActive(false);
      levels = &AddLevelSelection(canvas);
    });
    levels->gameObject().SetActive(true);
    Frames(1);
  }
  // Stores a credit of `amount` as the callers do before they ask for a count.
  static void Credit(int amount) { Prefs::SetInt(keys::kTotalStars, Prefs::GetInt(keys::kTotalStars) + amount); }

  UI_Controller* menu = nullptr;
  LevelController* levels = nullptr;
  VehicleManager* vehicles = nullptr;
};

TEST_F(ScreenCashCountTest, EveryOpenScreenCountsItsOwnTextUpToTheNewBalance) {
  Prefs::SetInt(keys::kTotalStars, 1000);
  Open();
  auto* heli = engine.FindPath("helicopterSelection", true)->GetComponent<VehicleManager>();
  const std::string heliBefore = heli->playerCash->text;
  Credit(100);
  CountMenuScreensUp(100);
  EXPECT_TRUE(LogHas("Cash!!!: 1100"));
  RunSeconds(2.6);
  for (engine::Text* text : {menu->playerCash, levels->playerCash, vehicles->playerCash})
    EXPECT_EQ(text->text, "1000") << "untouched during the pause";
  RunSeconds(0.6);
  EXPECT_EQ(menu->playerCash->text, "1100");
  EXPECT_EQ(levels->playerCash->text, "1100");
  EXPECT_EQ(vehicles->playerCash->text, "1100");
  EXPECT_TRUE(LogHas("Player_Cash: 1100"));
  // The hidden helicopter screen counted nothing; its text is set when it first opens.
  EXPECT_EQ(heli->playerCash->text, heliBefore);
  // Main menu and level selection both play the main menu's coin sound, the vehicle screen its own.
  EXPECT_EQ(Played(AudioEvent::Kind::Play, "coin_Adding_Sound"), 40);
  EXPECT_EQ(Played(AudioEvent::Kind::Play, SharedGameClips().cashCountSound->name), 20);
}

TEST_F(ScreenCashCountTest, WithoutAMainMenuTheLevelSelectionCountsSilently) {
  Prefs::SetInt(keys::kTotalStars, 0);
  Open(false);
  engine::Audio::recorder()->Clear();
  Credit(50);
  levels->Update_Cash(50);
  RunSeconds(3.2);
  EXPECT_EQ(levels->playerCash->text, "50");
  EXPECT_EQ(Played(AudioEvent::Kind::Play, "coin_Adding_Sound"), 0);
}

TEST_F(ScreenCashCountTest, AScreenThatGoesAwayMidCountStopsItsCountSafely) {
  Prefs::SetInt(keys::kTotalStars, 0);
  Open();
  Credit(500);
  CountMenuScreensUp(500);
  RunSeconds(2.9);  // the counts are stepping
  ASSERT_NE(menu->playerCash->text, "0");
  engine.LoadScene("Env");
  Frames(3);
  EXPECT_EQ(engine.activeSceneName(), "Env");
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 500);
}

}  // namespace
}  // namespace rescue::testing
