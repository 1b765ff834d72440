// The shop, dressers, blink effect and meters in a scene that sets none of their fields: every
// operation warns or does nothing, and nothing crashes.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "game/state/pref_keys.h"
#include "menus/blink_effect.h"
#include "menus/fps3.h"
#include "menus/fps_test.h"
#include "menus/gun_buy_controller.h"
#include "menus/player_buy_handler.h"
#include "menus/player_material_handler.h"
#include "menus/player_materiall_handler.h"
#include "menus/show_fps1.h"
#include "tests/menus/shop_fixture.h"

namespace rescue::testing {
namespace {

class UnwiredMenuPartsTest : public ShopTest {};

TEST_F(UnwiredMenuPartsTest, EveryOperationOfAnUnwiredComponentIsSafe) {
  // Stored before the scene is built, so the components already meet a balance and earlier choices
  // on their first frame, with no objects to show them on.
  engine::Prefs::SetInt(keys::kTotalStars, 10000);
  engine::Prefs::SetInt(keys::kSelectedPlayer, 2);
  engine::Prefs::SetInt(keys::kBuyGunNo, 2);
  PlayerBuyHandler* shop = nullptr;
  GunBuy_Controller* guns = nullptr;
  Player_Material_Handler* paint = nullptr;
  BuildMenu(
      [&](engine::Scene& scene) {
        // Pointers are kept only for the three components whose methods are called below; the
        // others just have to get through the frames.
        engine::GameObject& bare = scene.CreateObject("bare");
        shop = &bare.AddComponent<PlayerBuyHandler>();
        guns = &bare.AddComponent<GunBuy_Controller>();
        paint = &bare.AddComponent<Player_Material_Handler>();
        bare.AddComponent<PlayerMateriallHandler>();
        bare.AddComponent<blinkEffect>();
        bare.AddComponent<fps3>();
        bare.AddComponent<showFPS1>();
        scene.CreateObject("meter").AddComponent<FPS_Test_>();
      },
      /*withSound=*/false);
  shop->BuyPlayer_1_();
  shop->BuyPlayer_2_();
  shop->BuyPlayer_5();
  shop->SelectedPlayer(4);
  shop->NoEnoughCash();
  shop->NoEnoughCash_Off();
  guns->BuyGUN_1();
  guns->BuyGUN_2();
  paint->Change_Ambulance_Texture(0);
  paint->Change_Helicopter_Texture(3);
  // Two seconds of frames let the blink effect and the meters run their own updates without their
  // fields.
  GameSeconds(2);
  // Character 2 was bought; character 5 then cost more than was left.
  EXPECT_EQ(engine::Prefs::GetInt(keys::kTotalStars, 0), 6000);
  // The bought character's key holds 2, while a refused purchase must leave no key at all, not
  // even one holding 0.
  EXPECT_EQ(engine::Prefs::GetInt("BuyPlayer_2", 0), 2);
  EXPECT_FALSE(engine::Prefs::HasKey("BuyPlayer_5"));
  // The missing button only causes a warning; the purchase itself was still paid for and stored.
  EXPECT_TRUE(LogHas("PlayerBuyHandler: player_2_buy is not set"));
  EXPECT_TRUE(LogHas("ambulance_Main_Material is not set"));
  EXPECT_TRUE(LogHas("has no image to blink"));
}

}  // namespace
}  // namespace rescue::testing
