/*
 * Tests the weapon panel, where choosing a weapon stores its number and swaps its buy button for a
 * chosen marker. BuildGuns wires three weapons into the controller, and the tests read the visible
 * state of the first two through Look. The stored number is read when the panel starts, so a test
 * sets it before building.
 */
#include "menus/gun_buy_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "game/state/pref_keys.h"
#include "tests/menus/shop_fixture.h"

namespace rescue::testing {
namespace {

class GunBuyControllerTest : public ShopTest {
 protected:
  void BuildGuns() {
    BuildMenu([this](engine::Scene& scene) {
      engine::GameObject& panel = scene.CreateObject("weapons");
      guns = &panel.AddComponent<GunBuy_Controller>();
      engine::Ref<engine::GameObject>* buys[] = {&guns->buyGun_1, &guns->buyGun_2, &guns->buyGun_3};
      engine::Ref<engine::GameObject>* chosen[] = {&guns->selectedGun_1, &guns->selectedGun_2, &guns->selectedGun_3};
      for (int n = 1; n <= 3; ++n) {
        *buys[n - 1] = &panel.CreateChild("buyGun_" + std::to_string(n));
        engine::GameObject& marker = panel.CreateChild("selectedGun_" + std::to_string(n));
        // Markers start hidden, so one that shows later was turned on by the controller.
        marker.SetActive(false);
        *chosen[n - 1] = &marker;
      }
    });
  }
  // "buy,chosen" per weapon 1 and 2: "10" = for sale, "01" = chosen.
  std::string Look(int n) const {
    return std::string(Shown("buyGun_" + std::to_string(n)) ? "1" : "0") +
           (Shown("selectedGun_" + std::to_string(n)) ? "1" : "0");
  }

  GunBuy_Controller* guns = nullptr;
};

struct StartCase {
  int stored;
  const char* weapon1;
  const char* weapon2;
};

TEST_F(GunBuyControllerTest, TheStoredChoiceShowsAsChosenAtStart) {
  // Only 1 and 2 mark one of the two weapons looked at. With 0 (no choice) or 5 (no such weapon)
  // both stay for sale.
  const StartCase cases[] = {{0, "10", "10"}, {1, "01", "10"}, {2, "10", "01"}, {5, "10", "10"}};
  for (const StartCase& c : cases) {
    engine::Prefs::SetInt(keys::kBuyGunNo, c.stored);
    BuildGuns();
    EXPECT_EQ(Look(1), c.weapon1) << c.stored;
    EXPECT_EQ(Look(2), c.weapon2) << c.stored;
  }
}

TEST_F(GunBuyControllerTest, ChoosingIsFreeSilentAndLeavesTheOtherMarker) {
  engine::Prefs::SetInt(keys::kTotalStars, 30);
  BuildGuns();
  guns->BuyGUN_1();
  EXPECT_EQ(engine::Prefs::GetInt(keys::kBuyGunNo, 0), 1);
  guns->BuyGUN_2();
  EXPECT_EQ(engine::Prefs::GetInt(keys::kBuyGunNo, 0), 2);
  // Choosing weapon 2 does not turn weapon 1 back to "10", so both look chosen although only 2 is
  // stored. After a rebuild the stored number decides, as the start cases show.
  EXPECT_EQ(Look(1), "01");
  EXPECT_EQ(Look(2), "01");
  EXPECT_EQ(engine::Prefs::GetInt(keys::kTotalStars, 0), 30);
  EXPECT_EQ(Clicks(), 0);
}

}  // namespace
}  // namespace rescue::testing
