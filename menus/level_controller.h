#pragma once
// The level-selection panel of the main menu: one grid of level buttons per mode, as many of
// them unlocked as the stored progress of that mode allows, the stars earned on each, one more
// level unlocked by a rewarded video, and the start of a mission (the chosen level is recorded and
// "Env" loads in the background).
//
// It names the selected level, which the gameplay scene reads whether or not this screen was
// ever shown.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/state/selection.h"
#include "menus/cash_counter.h"

namespace rescue {

class SoundController;

class LevelController : public engine::Component {
 public:
  // While a mode has fewer unlocked levels than this, a video may unlock one more.
  static constexpr int kVideoUnlockCeiling = 10;
  static constexpr float kLoadingHideSeconds = 0.1f;
  static constexpr int kStarsPerLevel = 3;

  engine::Text* playerCash = nullptr;            // counted up by the cash counter
  engine::Ref<SoundController> soundController;  // looked up on the first frame; may be absent
  static engine::Ref<LevelController> instance;
  engine::GameObject* Loading_img = nullptr;     // shown while the gameplay scene loads
  engine::GameObject* watchVideoPanel = nullptr;  // offers one level unlock for a video
  engine::GameObject* levelsGroup1 = nullptr;    // grid of mode 0
  engine::GameObject* levelsGroup2 = nullptr;    // grid of mode 1
  // The level buttons of mode 0 and mode 1, level 1 first. Each has a "Text" child for its number
  // and "Star1".."Star3" children whose images light for the stars earned.
  std::vector<engine::Button*> levelsList;
  std::vector<engine::Button*> levelsList1;
  // The selected level under the level selection's name: the one value of Selection
  // (game/state/selection.h), which the gameplay scene reads whether or not this screen was shown.
  static inline int& SelectedLevel = Selection::SelectedLevel;
  std::shared_ptr<engine::Sprite> imgOn;  // the face of an unlocked level button
  std::shared_ptr<engine::AsyncSceneLoad> async;  // the running load of the gameplay scene
  // The cash counter, with its state `cash`, `temp_Cash` and `add_Cash`.
  CashCounter cashCounter{*this};

  // Registers the single instance, shows the balance, finds the sound player.
  void Start() override;
  // Every time the panel opens: InitLevel, UpdateLevelsUI, and Loading 0.1 s later.
  void OnEnable() override;

  // Stores 1 under each mode's unlock count that does not exist yet.
  void InitLevel();
  // Applies a pending video unlock and redraws the grid of the selected mode.
  void UpdateLevelsUI();
  // Hides the main menu's loading overlay.
  void Loading();
  // Starts level `levelNum` (from 1) of the selected mode.
  void LevelClicked(int levelNum);
  void GamePlayWait();
  void EnableWatchVideoPanel();
  void DisableWatchVideoPanel();
  void UnlockOneLevelByRewardedVideo();
  void Update_Cash(int addCash);

 private:
  void Click();
  // The selected mode's buttons.
  const std::vector<engine::Button*>& Buttons() const;
  // Why a video cannot open a level of the selected mode now (every level open, or the mode at
  // the video ceiling), or empty when it can; the offer is made only when it can.
  std::string NoVideoUnlockReason() const;
  void ShowOffer(bool offered);
};

}  // namespace rescue
