/*
 * Tests the character shop: buying, refusal for lack of cash, selecting, and what the shop shows
 * on opening. BuildShop lays out a panel with five characters and wires it to the handler. The
 * cases store balances and ownership in Prefs, call the handler's methods directly, and then
 * compare the stored values with the controls on show. Stored values that shape the opening
 * display have to be set before BuildShop.
 */
#include "menus/player_buy_handler.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/ui/ui_builder.h"
#include "game/state/pref_keys.h"
#include "menus/ui_controller.h"
#include "tests/menus/shop_fixture.h"

namespace rescue::testing {
namespace {

using engine::GameObject;
using engine::Prefs;

class PlayerBuyHandlerTest : public ShopTest {
 protected:
  // The shop panel as the scene lays it out: buy controls shown, select controls and markers
  // hidden, and the main menu's second cash display.
  void BuildShop(bool withSound = true) {
    BuildMenu(
        [this](engine::Scene& scene) {
          GameObject& menu = engine::UiCanvas(scene, "UI_Controller");
          auto& controller = menu.AddComponent<UI_Controller>();
          // The handler writes the new balance here after a sale; a case reads it back through
          // UI_Controller::instance.
          controller.totalRewardTxt = &engine::UiText(menu, "totalRewardTxt", "", {0.5f, 0.5f}, {}, {200, 40});

          GameObject& panel = engine::UiPanel(menu, "playerBuy_Panel", {0.5f, 0.5f}, {}, {800, 600});
          shop = &panel.AddComponent<PlayerBuyHandler>();
          // These two tables let the loop fill the separately named fields by number: slot n - 1
          // belongs to character n.
          engine::Ref<GameObject>* buys[] = {&shop->player_1_buy, &shop->player_2_buy, &shop->player_3_buy,
                                             &shop->player_4_buy, &shop->player_5_buy};
          engine::Ref<GameObject>* selects[] = {&shop->selectPlayer_1, &shop->selectPlayer_2, &shop->selectPlayer_3,
                                                &shop->selectPlayer_4, &shop->selectPlayer_5};
          for (int n = 1; n <= 5; ++n) {
            *buys[n - 1] = &panel.CreateChild("player_" + std::to_string(n) + "_buy");
            GameObject& select = panel.CreateChild("selectPlayer_" + std::to_string(n));
            // Select controls and markers start hidden, so those a case sees were switched on by
            // the handler.
            select.SetActive(false);
            *selects[n - 1] = &select;
            GameObject& marker = panel.CreateChild("selectedPlayer_" + std::to_string(n));
            marker.SetActive(false);
            shop->selectedPlayer[static_cast<std::size_t>(n - 1)] = &marker;
          }
          GameObject& notEnough = panel.CreateChild("notSufficientCash");
          notEnough.SetActive(false);
          shop->notSufficientCash = &notEnough;
        },
        withSound);
  }
  bool BuyShown(int n) const { return Shown("player_" + std::to_string(n) + "_buy"); }
  bool SelectShown(int n) const { return Shown("selectPlayer_" + std::to_string(n)); }
  bool MarkerShown(int n) const { return Shown("selectedPlayer_" + std::to_string(n)); }
  // Which markers and select controls show, character 1 first: "10000" / "01111".
  std::string Markers() const {
    std::string s;
    for (int n = 1; n <= 5; ++n) s += MarkerShown(n) ? '1' : '0';
    return s;
  }
  std::string Selects() const {
    std::string s;
    for (int n = 1; n <= 5; ++n) s += SelectShown(n) ? '1' : '0';
    return s;
  }

  // Set while BuildShop runs; null before that.
  PlayerBuyHandler* shop = nullptr;
};

TEST_F(PlayerBuyHandlerTest, AFreshInstallShowsCharacterOneSelectedAndTheOthersForSale) {
  BuildShop();
  EXPECT_EQ(Markers(), "10000");
  EXPECT_EQ(Selects(), "01111");
  for (int n = 2; n <= 5; ++n) EXPECT_TRUE(BuyShown(n)) << n;
  EXPECT_FALSE(Shown("notSufficientCash"));
}

TEST_F(PlayerBuyHandlerTest, BuyingWithExactlyEnoughThenFailingOnTheNext) {
  // Character 2 costs 4000, so 4500 leaves 500, which is then too little for character 3 at 5000.
  Prefs::SetInt(keys::kTotalStars, 4500);
  BuildShop();
  shop->BuyPlayer_2_();
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars, 0), 500);
  // Ownership is stored as the character's own number, so character 2 is owned when BuyPlayer_2
  // holds 2.
  EXPECT_EQ(Prefs::GetInt("BuyPlayer_2", 0), 2);
  EXPECT_EQ(UI_Controller::instance->totalRewardTxt->text, "500");
  EXPECT_FALSE(BuyShown(2));
  EXPECT_TRUE(SelectShown(2));
  EXPECT_EQ(Markers(), "10000") << "buying does not select";
  EXPECT_EQ(Clicks(), 1);

  shop->BuyPlayer_3_();
  EXPECT_TRUE(Shown("notSufficientCash"));
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars, 0), 500);
  // A refused purchase must not create the key at all, not even with a zero.
  EXPECT_FALSE(Prefs::HasKey("BuyPlayer_3"));
  EXPECT_TRUE(BuyShown(3));
  shop->NoEnoughCash_Off();
  EXPECT_FALSE(Shown("notSufficientCash"));
  // One click each for the sale, the refused purchase and closing the message.
  EXPECT_EQ(Clicks(), 3);
}

struct PriceCase {
  int character;
  // A plain function pointer, which lambdas without captures convert to, lets one table hold
  // methods with different names.
  void (*buy)(PlayerBuyHandler&);
  int price;
};

TEST_F(PlayerBuyHandlerTest, EachCharacterCostsItsPriceAndNotOneLess) {
  const PriceCase cases[] = {{2, [](PlayerBuyHandler& s) { s.BuyPlayer_2_(); }, 4000},
                             {3, [](PlayerBuyHandler& s) { s.BuyPlayer_3_(); }, 5000},
                             {4, [](PlayerBuyHandler& s) { s.BuyPlayer_4_(); }, 6000},
                             {5, [](PlayerBuyHandler& s) { s.BuyPlayer_5(); }, 7000}};
  BuildShop();
  for (const PriceCase& c : cases) {
    const std::string key = "BuyPlayer_" + std::to_string(c.character);
    // For character 2 this is 3999: the purchase is refused and the balance stays. With 4000 it
    // goes through and leaves 0.
    Prefs::SetInt(keys::kTotalStars, c.price - 1);
    c.buy(*shop);
    EXPECT_FALSE(Prefs::HasKey(key)) << c.character;
    EXPECT_EQ(Prefs::GetInt(keys::kTotalStars, 0), c.price - 1) << c.character;

    // A balance raised while the shop is open is the one the next purchase reads.
    Prefs::SetInt(keys::kTotalStars, c.price);
    c.buy(*shop);
    EXPECT_EQ(Prefs::GetInt(key, 0), c.character);
    // The default of -1 tells a stored zero from a missing balance.
    EXPECT_EQ(Prefs::GetInt(keys::kTotalStars, -1), 0) << c.character;
  }
}

TEST_F(PlayerBuyHandlerTest, SelectingShowsOnlyThatMarkerAndHidesOnlyItsSelectControl) {
  BuildShop();
  // Selection counts from zero, while the names count from one: 2 is character 3, so the third
  // marker shows and the third select control hides.
  shop->SelectedPlayer(2);
  EXPECT_EQ(Prefs::GetInt(keys::kSelectedPlayer, -1), 2);
  EXPECT_EQ(Markers(), "00100");
  EXPECT_EQ(Selects(), "11011");
  EXPECT_EQ(Clicks(), 1);

  shop->SelectedPlayer(7);  // no such character: stored, nothing shown changes
  EXPECT_EQ(Markers(), "00100");
}

TEST_F(PlayerBuyHandlerTest, TheOpeningDisplayShowsOwnershipAndTheSharedSelection) {
  // Matches its own number, so character 3 opens as owned and its buy control is hidden.
  Prefs::SetInt("BuyPlayer_3", 3);
  Prefs::SetInt("BuyPlayer_4", 1);  // not its own number: not owned
  // Counted from zero, 4 is the fifth character: its marker shows and its select control is
  // hidden, although it was not bought here.
  Prefs::SetInt(keys::kSelectedPlayer, 4);  // the vehicle screen wrote its vehicle index here
  BuildShop();
  EXPECT_FALSE(BuyShown(3));
  EXPECT_TRUE(BuyShown(4));
  EXPECT_EQ(Markers(), "00001");
  EXPECT_EQ(Selects(), "11110");
}

TEST_F(PlayerBuyHandlerTest, TheFreeCharacterIsTakenWithoutCash) {
  // A balance other than zero, so that a wrongly taken charge would show.
  Prefs::SetInt(keys::kTotalStars, 10);
  BuildShop();
  shop->BuyPlayer_1_();
  EXPECT_EQ(Prefs::GetInt("BuyPlayer_1", 0), 1);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars, 0), 10);
  EXPECT_FALSE(BuyShown(1));
  EXPECT_TRUE(SelectShown(1));
}

TEST_F(PlayerBuyHandlerTest, WithoutASoundPlayerOrMainMenuTheShopStillSells) {
  Prefs::SetInt(keys::kTotalStars, 5000);
  BuildShop(/*withSound=*/false);
  // Cleared after the build, so the shop has no main menu to update; the sale must still store
  // ownership and take the 5000, and the gap is logged.
  shop->ui_controler = nullptr;
  shop->BuyPlayer_3_();
  EXPECT_EQ(Prefs::GetInt("BuyPlayer_3", 0), 3);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars, 0), 0);
  EXPECT_EQ(Clicks(), 0);
  EXPECT_TRUE(LogHas("ui_controler is not set"));
}

}  // namespace
}  // namespace rescue::testing
