#include "menus/player_buy_handler.h"

namespace rescue {

void PlayerBuyHandler::Start() {}
void PlayerBuyHandler::BuyPlayer_1_() {}
void PlayerBuyHandler::BuyPlayer_2_() {}
void PlayerBuyHandler::BuyPlayer_3_() {}
void PlayerBuyHandler::BuyPlayer_4_() {}
void PlayerBuyHandler::BuyPlayer_5() {}
void PlayerBuyHandler::SelectedPlayer(int) {}
void PlayerBuyHandler::SelectedPlayerNo_() {}
void PlayerBuyHandler::NoEnoughCash() {}
void PlayerBuyHandler::NoEnoughCash_Off() {}
void PlayerBuyHandler::Click() {}
void PlayerBuyHandler::BuyWithCash(int) {}
engine::GameObject* PlayerBuyHandler::BuyControl(int) const { return nullptr; }
engine::GameObject* PlayerBuyHandler::SelectControl(int) const { return nullptr; }

}  // namespace rescue
