// The character shop: five characters (the first free, the others bought once with cash), the
// selection marker, and the weapon choice. A character's buy button lies over its select button,
// so a character that is not owned cannot be selected; buying it uncovers the select button.
#include <string>

#include "engine/ui/ui_builder.h"
#include "menus/cash_on_open.h"
#include "menus/gun_buy_controller.h"
#include "menus/player_buy_handler.h"
#include "menus/ui_controller.h"
#include "scenes/character_catalogue.h"
#include "scenes/main_menu_parts.h"
#include "scenes/menu_style.h"
#include "scenes/ui_art.h"

namespace rescue::scenes {

using namespace menu;

namespace {

constexpr Vec2 kCharacterCard{220, 330};
constexpr Vec2 kCardButton{180, 54};
// The two rows hang from the top of the screen, the weapons just under the characters: a banner's
// band takes its height off the bottom (or moves the screen down), and the rows keep their gap
// instead of the bottom row riding up over the characters' BUY buttons.
constexpr float kCharactersY = 300;  // middle of the character cards, from the screen's top
constexpr Vec2 kWeaponCard{310, 160};
constexpr float kRowGap = 14;
constexpr float kWeaponsY = kCharactersY + kCharacterCard.y / 2 + kRowGap + kWeaponCard.y / 2;

// A person seen from the front: head, body and arms in the character's colour.
void Figure(GameObject& card, Color color) {
  GameObject& figure = card.CreateChild("picture");
  engine::UiPlace(figure, kTop, {0, 110}, {120, 130});
  Card(figure, "body", kMid, {0, 25}, {70, 80}, color);
  Card(figure, "head", kMid, {0, -40}, {46, 46}, {0.95f, 0.8f, 0.65f, 1});
  Card(figure, "armLeft", kMid, {-45, 20}, {18, 64}, color);
  Card(figure, "armRight", kMid, {45, 20}, {18, 64}, color);
}

void Characters(GameObject& panel, PlayerBuyHandler& shop) {
  engine::Ref<GameObject>* buys[] = {&shop.player_1_buy, &shop.player_2_buy, &shop.player_3_buy, &shop.player_4_buy,
                                     &shop.player_5_buy};
  engine::Ref<GameObject>* selects[] = {&shop.selectPlayer_1, &shop.selectPlayer_2, &shop.selectPlayer_3,
                                        &shop.selectPlayer_4, &shop.selectPlayer_5};
  void (PlayerBuyHandler::*buyOps[])() = {&PlayerBuyHandler::BuyPlayer_1_, &PlayerBuyHandler::BuyPlayer_2_,
                                          &PlayerBuyHandler::BuyPlayer_3_, &PlayerBuyHandler::BuyPlayer_4_,
                                          &PlayerBuyHandler::BuyPlayer_5};
  const char* buyNames[] = {"BuyPlayer_1_", "BuyPlayer_2_", "BuyPlayer_3_", "BuyPlayer_4_", "BuyPlayer_5"};
  for (int i = 0; i < PlayerBuyHandler::kCharacters; ++i) {
    const float x = (static_cast<float>(i) - 2) * 240;
    GameObject& card = Card(panel, "Character_" + std::to_string(i + 1), kTop, {x, kCharactersY}, kCharacterCard);
    Figure(card, kCharacters[static_cast<std::size_t>(i)].color);
    Caption(card, "name", kCharacters[static_cast<std::size_t>(i)].name, kTop, {0, 185}, {200, 34}, 24, kInk);
    const int price = PlayerBuyHandler::kPrices[static_cast<std::size_t>(i)];
    Caption(card, "price", price == 0 ? "FREE" : std::to_string(price), kTop, {0, 220}, {200, 30}, 22, kGoldInk);

    GameObject& marker = Card(card, "selectedPlayer", kTop, {0, 20}, {150, 30}, kGo);
    Caption(marker, "Text", "SELECTED", kMid, {}, {150, 30}, 18);
    marker.SetActive(i == 0);
    shop.selectedPlayer[static_cast<std::size_t>(i)] = &marker;

    engine::Button& select = MenuButton(card, "SelectedPlayer_" + std::to_string(i), "SELECT", kBottom, {0, -40},
                                        kCardButton, kPlain, Call(shop, &PlayerBuyHandler::SelectedPlayer, i));
    select.gameObject().SetActive(i != 0);
    *selects[i] = &select.gameObject();
    engine::Button& buy = MenuButton(card, buyNames[i], price == 0 ? "GET" : "BUY", kBottom, {0, -40}, kCardButton,
                                     kCash, Call(shop, buyOps[i]));
    *buys[i] = &buy.gameObject();
  }
}

void Weapons(GameObject& panel, UI_Controller& menu) {
  GameObject& row = panel.CreateChild("weapons");
  engine::UiPlace(row, kTop, {0, kWeaponsY}, {1000, kWeaponCard.y + 10});
  auto& guns = row.AddComponent<GunBuy_Controller>();
  engine::Ref<GameObject>* buys[] = {&guns.buyGun_1, &guns.buyGun_2, &guns.buyGun_3};
  engine::Ref<GameObject>* chosen[] = {&guns.selectedGun_1, &guns.selectedGun_2, &guns.selectedGun_3};
  const char* names[] = {"PISTOL", "TASER", "FLARE GUN"};
  for (int n = 1; n <= 3; ++n) {
    GameObject& card = Card(row, "Weapon_" + std::to_string(n), kMid, {(static_cast<float>(n) - 2) * 330, 0}, kWeaponCard);
    Caption(card, "name", names[n - 1], kTop, {0, 30}, {280, 34}, 24, kInk);
    GameObject& marker = Card(card, "selectedGun_" + std::to_string(n), kTop, {0, 62}, {150, 28}, kGo);
    Caption(marker, "Text", "CHOSEN", kMid, {}, {150, 28}, 18);
    marker.SetActive(false);
    *chosen[n - 1] = &marker;
    if (n == 3) {
      // The third weapon has no choice yet.
      GameObject& soon = Card(card, "buyGun_3", kBottom, {0, -40}, {180, 50}, kBack);
      Caption(soon, "Text", "SOON", kMid, {}, {180, 50}, 22, kMutedInk);
      *buys[2] = &soon;
      continue;
    }
    engine::Button& choose = MenuButton(card, "BuyGUN_" + std::to_string(n), "CHOOSE", kBottom, {-75, -40}, {140, 50},
                                        kPlain, Call(guns, n == 1 ? &GunBuy_Controller::BuyGUN_1 : &GunBuy_Controller::BuyGUN_2));
    *buys[n - 1] = &choose.gameObject();
    // Playing with the weapon goes on where a game starts: the mode selection.
    engine::Button& play = MenuButton(card, "ClickedWeapon_" + std::to_string(n), "PLAY", kBottom, {75, -40},
                                      {140, 50}, kGo, Call(menu, &UI_Controller::ClickedWeapon, n));
    play.AddListener([&menu] {
      if (GameObject* modes = menu.modeSelection_Panel) modes->SetActive(true);
    });
  }
}

}  // namespace

void BuildCharacterShop(MainMenuParts& parts) {
  UI_Controller& menu = *parts.menu;
  GameObject& panel = Screen(*parts.canvas, "playerBuy_Panel", "CHARACTERS AND WEAPONS");
  menu.playerBuy_Panel = &panel;
  auto& shop = panel.AddComponent<PlayerBuyHandler>();
  parts.screenBacks.insert(parts.screenBacks.begin(),
                           &MenuButton(panel, "PlayerBuy_Panel_Off", "BACK", kTopLeft, {110, 45}, {180, 56}, kBack,
                                       Call(menu, &UI_Controller::PlayerBuy_Panel_Off)));
  menu.totalRewardTxt = &CashBadge(panel, "totalRewardTxt", kTopRight, {-200, 45});
  panel.AddComponent<CashOnOpen>().cashText = menu.totalRewardTxt;
  Characters(panel, shop);
  Weapons(panel, menu);

  GameObject& box = Dialog(panel, "notSufficientCash", "NOT ENOUGH CASH", {600, 280});
  shop.notSufficientCash = box.parent();
  Caption(box, "line", "Play missions or watch videos to earn more.", kTop, {0, 110}, {540, 34}, 24, kMutedInk);
  parts.dialogueBacks.insert(parts.dialogueBacks.begin(),
                             &MenuButton(box, "NoEnoughCash_Off", "OK", kBottom, {0, -55}, {200, 60}, kBack,
                                         Call(shop, &PlayerBuyHandler::NoEnoughCash_Off)));
}

}  // namespace rescue::scenes
