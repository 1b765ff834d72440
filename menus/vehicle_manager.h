#pragma once
// One vehicle-selection screen of the main menu: the ground vehicles of mode 0 (tag "Ambulance")
// or the helicopters of mode 1 (tag "Helicopter"). The player browses the vehicles one at a time,
// buys one with cash, goes on with an owned one to the level selection, and earns cash with
// rewarded videos: one video for 100, three bundles that pay after 2, 4 or 6 videos, and a
// one-time gift of 500.
//
// Ownership is stored under the tag followed by the vehicle index ("Ambulance0"); the first
// vehicle is given on the screen's first frame.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"
#include "menus/cash_counter.h"

namespace rescue {

class VehicleManager : public engine::Component {
 public:
  static constexpr const char* kAmbulanceTag = "Ambulance";
  static constexpr const char* kHelicopterTag = "Helicopter";
  static constexpr int kSingleVideoCash = 100;
  static constexpr int kFreeCash = 500;
  static constexpr float kLoadingSeconds = 2;
  static constexpr float kSingleVideoDialogueSeconds = 2.5f;
  static constexpr float kBundleDialogueSeconds = 3;

  // A video bundle: how many completed videos it needs and what it then pays.
  struct Bundle {
    int videos;
    int cash;
  };
  // Bundles 1, 2 and 3.
  static constexpr Bundle kBundles[] = {{2, 500}, {4, 1000}, {6, 5000}};

  std::string playerTag;  // "Ambulance" or "Helicopter"
  std::vector<engine::GameObject*> players;  // the vehicle models, in browse order
  std::vector<int> playersPrice;             // parallel to `players`
  engine::GameObject* rightBTN = nullptr;
  engine::GameObject* leftBTN = nullptr;
  engine::GameObject* buyBTN = nullptr;
  engine::GameObject* NextBtn = nullptr;
  engine::GameObject* loading = nullptr;
  engine::GameObject* awardedDialogue = nullptr;
  engine::GameObject* watch_Confirmation_Simple = nullptr;  // offers the single video for 100
  engine::GameObject* inSufficient_Cash_Dialogue = nullptr;
  engine::GameObject* levelSelection = nullptr;
  engine::GameObject* ambulanceMode = nullptr;   // shown with the level selection in mode 0
  engine::GameObject* heliCopterMode = nullptr;  // shown with the level selection in mode 1
  engine::Text* playerCash = nullptr;   // counted up by the cash counter
  engine::Text* playerPrice = nullptr;  // the shown vehicle's price, or "Owned"
  engine::Text* rewardedCash = nullptr;
  int currentPlayerIndex = 0;
  engine::Ref<engine::AudioSource> button_Click;
  engine::Ref<engine::AudioSource> coin_Adding_Sound;
  // The bundle (1, 2 or 3) the next bundle video counts towards. A screen starts with bundle 1
  // chosen, so that a video watched before any choice counts towards a bundle that pays.
  int rewarded_Video_Num = 1;
  // The cash counter, with its state `cash`, `temp_Cash` and `add_Cash`.
  CashCounter cashCounter{*this, true};
  // Optional, set with the scene: the progress line of each bundle ("1 / 2 videos"), the gift's
  // button and its glow. A claimed gift reads CLAIMED, stops glowing and takes no presses.
  std::vector<engine::Text*> bundleProgress;
  engine::Button* freeCashButton = nullptr;
  engine::GameObject* freeCashGlow = nullptr;

  void Start() override;
  // Each time the screen opens it shows the balance, the bundles' progress and the gift as they
  // stand now, whatever changed them meanwhile.
  void OnEnable() override;

  void Initialize_Players();
  void Loading();
  void Right();
  void Left();
  void Check_Character_Unlock();
  void Buy_Character();
  void Next_Level();
  void BackButton();
  void Enable_GameObject(engine::GameObject* gb);
  void Disable_GameObject(engine::GameObject* gb);
  void Show_One_Rewarded_Video();
  void Set_Rewarded_Video_Num(int num);
  void Show_More_Rewarded_Video();
  void Disbale_Awarded_Dialogue();
  void FreeCash();
  void Update_Cash(int addCash);

 private:
  void Click();
  // The ownership key of vehicle `index` of this screen: the tag followed by the index.
  std::string OwnershipKey(int index) const;
  bool Owned(int index) const;
  // The price of vehicle `index`, or false (with a warning) when the screen lists none.
  bool PriceOf(int index, int& price) const;
  void ShowPrice(int index);
  // Counts one completed video of the chosen bundle and pays when the bundle is due.
  void CountBundleVideo();
  // Shows the awarded dialogue and hides it `seconds` later.
  void ShowAward(float seconds);
  // Writes each bundle's stored count against its target into `bundleProgress`.
  void ShowBundleProgress();
  // The gift button as the stored "OneTime" says: GIFT 500 and glowing, or CLAIMED and still.
  void ShowGiftState();
};

}  // namespace rescue
