#pragma once
// The character shop of the main menu: five characters, the first free and the others bought
// once with cash, one of them selected. Ownership and the selection live in stored settings
// ("BuyPlayer_1".."BuyPlayer_5", "SelectedPlayer"); the shop sets all its controls when it is
// first shown and afterwards each operation changes only the controls it names.
#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace rescue {

class SoundController;
class UI_Controller;

class PlayerBuyHandler : public engine::Component {
 public:
  static constexpr int kCharacters = 5;
  // Price of character n at index n - 1; character 1 is free.
  static constexpr std::array<int, kCharacters> kPrices{0, 4000, 5000, 6000, 7000};

  engine::Ref<engine::GameObject> player_1_buy;
  engine::Ref<engine::GameObject> player_2_buy;
  engine::Ref<engine::GameObject> player_3_buy;
  engine::Ref<engine::GameObject> player_4_buy;
  engine::Ref<engine::GameObject> player_5_buy;
  engine::Ref<engine::GameObject> selectPlayer_1;
  engine::Ref<engine::GameObject> selectPlayer_2;
  engine::Ref<engine::GameObject> selectPlayer_3;
  engine::Ref<engine::GameObject> selectPlayer_4;
  engine::Ref<engine::GameObject> selectPlayer_5;
  std::array<engine::Ref<engine::GameObject>, kCharacters> selectedPlayer;  // markers, character 1 first
  engine::Ref<engine::GameObject> notSufficientCash;
  engine::Ref<SoundController> soundController;  // found on the first frame, or none
  engine::Ref<UI_Controller> ui_controler;       // found on the first frame, or none

  // Looks up the sound player and the main menu, then shows ownership and the selection.
  void Start() override;

  void BuyPlayer_1_();
  void BuyPlayer_2_();
  void BuyPlayer_3_();
  void BuyPlayer_4_();
  void BuyPlayer_5();
  // Stores `playerNo` (0 to 4) as the selected character and shows it.
  void SelectedPlayer(int playerNo);
  void SelectedPlayerNo_();
  void NoEnoughCash();
  void NoEnoughCash_Off();

 private:
  void Click();
  // Buys character `n` (2..5) with cash, or opens the not-enough-cash panel.
  void BuyWithCash(int n);
  engine::GameObject* BuyControl(int n) const;
  engine::GameObject* SelectControl(int n) const;
};

}  // namespace rescue
