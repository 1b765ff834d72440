#pragma once
// The controller of the main-menu scene. It owns the menu's panels and switches between them
// (main menu, mode selection, level selection, character shop, settings, exit confirmation),
// records the chosen mode, shows the player's cash, pays the main menu's rewarded video, opens the
// store links and quits the app. Every panel change plays the menu click; the main entry points
// also ask for an interstitial and log an analytics event.
//
// Road to a mission: main menu -> mode selection -> that mode's vehicle screen (VehicleManager)
// -> level selection (LevelController) -> "Env".
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"
#include "menus/cash_counter.h"

namespace rescue {

class SoundController;
class VehicleManager;

class UI_Controller : public engine::Component {
 public:
  static constexpr int kRewardedVideoCash = 100;
  static constexpr float kAwardedDialogueSeconds = 2.5f;

  // Element 0 the ground-vehicle screen, element 1 the helicopter screen; the wallet reads them
  // to have the open screen count its cash up.
  std::vector<engine::Ref<VehicleManager>> vehicleManager;
  engine::GameObject* modeSelection_Panel = nullptr;
  engine::GameObject* levelSelection_Panel = nullptr;
  engine::GameObject* playerBuy_Panel = nullptr;
  engine::GameObject* exit_Panel = nullptr;
  engine::GameObject* settingPanel = nullptr;
  engine::GameObject* mainMenuPanel = nullptr;
  engine::GameObject* ambulance_Selection = nullptr;  // vehicle screen of mode 0
  engine::GameObject* helicopterSelection = nullptr;  // vehicle screen of mode 1
  engine::GameObject* loading = nullptr;  // hidden by the level selection 0.1 s after it opens
  engine::GameObject* awardedDialogue = nullptr;
  engine::Text* rewardedCash = nullptr;  // the amount line of the awarded dialogue
  engine::Text* playerCash = nullptr;    // counted up by the cash counter
  engine::Ref<engine::AudioSource> coin_Adding_Sound;  // also used by the level selection's counter
  engine::Text* totalRewardTxt = nullptr;  // a second display of the balance
  // Says that a purchase or payout of the menus could not be stored (the saved game was held by
  // another program) and that nothing of it was made; closed by `NotStored_Off`.
  engine::GameObject* notStoredDialogue = nullptr;
  engine::Ref<SoundController> soundController;  // looked up on the first frame; may be absent
  int rewardedCoins = 100;  // paid by `reward`
  static engine::Ref<UI_Controller> instance;
  // The cash counter, with its state `cash`, `temp_Cash` and `add_Cash`.
  CashCounter cashCounter{*this};

  // Registers the single instance; a second live controller removes its own object.
  void Awake() override;
  void Start() override;
  // Keeps the menu at normal speed, whatever a previous scene left behind.
  void Update() override;

  void MainMenuPanel();
  void MainMenuPanel_Off();
  void ModeSelection_Panel();  // the Play button
  void ModeSelection_Panel_Off();
  void ModeSelection(int no);  // 0 ground rescue, 1 helicopter
  void LevelSelection_Panel();
  void LevelSelection_Panel_Off();
  void PlayerBuy_Panel();
  void PlayerBuy_Panel_Off();
  void ClickedWeapon(int a);
  void Setting_Panel();
  void Setting_Panel_Off();
  void Exit_Panel();
  void Exit_Panel_Off();
  void GameQuit();
  void GoTorateUS();
  void moreAppsButtonAction();
  void Show_One_Rewarded_Video();
  void Disbale_Awarded_Dialogue();
  void Open_More_Cash_Dialogue();
  void RewardOnAdWatchButton2_Test();
  // Adds `rewardedCoins` to the balance and shows it in `totalRewardTxt`.
  void reward();
  // Counts `playerCash` up to the stored balance, which the caller has already raised by addCash.
  void Update_Cash(int addCash);
  void NotStored_Off();

  // Opens the not-stored dialogue of the registered main menu, for any screen of the menus whose
  // stored change did not begin; without a main menu only the change's log line tells.
  static void ShowNotStored();

 private:
  void Click();
};

}  // namespace rescue
