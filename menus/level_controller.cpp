/*
 * Runs the level selection screen for the mode in Constant::SelectedMode. Unlock counts, pending
 * video unlocks and stars live in Prefs, and UpdateLevelsUI redraws the grid from them whenever
 * the screen opens or a video pays out. A video only sets a flag; UpdateLevelsUI turns that flag
 * into one more open level. NoVideoUnlockReason is the single test for whether a video is worth
 * offering, shared by the button, the panel and the request. Choosing a level stores it and then
 * loads the gameplay scene.
 */
#include "menus/level_controller.h"

#include <algorithm>
#include <string>

#include "ads/kavo_ads.h"
#include "analytics/kavo_analytics.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "game/sound_controller.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "game/state/shared_names.h"
#include "menus/menu_steps.h"
#include "menus/ui_controller.h"

namespace rescue {

namespace {
constexpr std::string_view kOwner = "LevelController";
constexpr std::string_view kOfferButton = "EnableWatchVideoPanel";

void Show(engine::GameObject* object, bool on, std::string_view field) { menu::Show(object, on, kOwner, field); }

// The first object named `name` below `root`, depth first.
engine::GameObject* FindBelow(const engine::GameObject& root, std::string_view name) {
  for (const auto& child : root.children()) {
    if (child->name == name) return child.get();
    // A child's whole subtree is searched before its next sibling; `root` itself is never matched.
    if (engine::GameObject* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

// Level `level`'s button: unlocked face, its number, and the stars earned on that level number.
void DrawUnlocked(engine::Button& button, int level, const std::shared_ptr<engine::Sprite>& face) {
  button.interactable = true;
  engine::GameObject& object = button.gameObject();
  // Without a face sprite the button keeps the one the scene gave it.
  if (auto* image = object.GetComponent<engine::Image>(); image && face) image->sprite = face;
  if (engine::GameObject* label = object.FindChild("Text"))
    if (auto* text = label->GetComponent<engine::Text>()) text->text = std::to_string(level);
  const int stars = std::min(engine::Prefs::GetInt(keys::StarKey(level), 0), LevelController::kStarsPerLevel);
  // Star children are numbered from 1: a stored 2 enables Star1 and Star2, and 0 or less enables
  // none. Missing children are skipped.
  for (int j = 1; j <= stars; ++j)
    if (engine::GameObject* star = object.FindChild("Star" + std::to_string(j)))
      if (auto* image = star->GetComponent<engine::Image>()) image->SetEnabled(true);
}
}  // namespace

engine::Ref<LevelController> LevelController::instance;

void LevelController::Start() {
  // The first screen to register keeps the reference; a later one removes its own object instead
  // of replacing it.
  if (LevelController* registered = instance.Get(); registered && registered != this) {
    engine::Log::Warning("LevelController: a level selection is already registered; removing " + gameObject().Path());
    engine::Engine::Current().Destroy(&gameObject());
  } else {
    instance = this;
  }
  engine::Time::SetTimeScale(1);
  menu::SetText(playerCash, std::to_string(Constant::GetTotalStars()), kOwner, "playerCash");
  soundController = SoundController::Find();
}

void LevelController::OnEnable() {
  // A screen that opens again shows the balance of now: counts made while it was closed were
  // skipped (it runs no routine while inactive).
  if (playerCash) menu::SetText(playerCash, std::to_string(Constant::GetTotalStars()), kOwner, "playerCash");
  // Must run before UpdateLevelsUI: it seeds a missing unlock count with 1. Without it a new
  // player's count would read as 0 and no level button would be drawn unlocked.
  InitLevel();
  UpdateLevelsUI();
  Invoke("Loading", [this] { Loading(); }, kLoadingHideSeconds);
}

void LevelController::InitLevel() {
  // Written only when the key is absent, so reopening the screen keeps earned progress.
  if (!engine::Prefs::HasKey(keys::kTotalLevelsUnlock)) engine::Prefs::SetInt(keys::kTotalLevelsUnlock, 1);
  if (!engine::Prefs::HasKey(keys::kTotalLevelsUnlockMode1)) engine::Prefs::SetInt(keys::kTotalLevelsUnlockMode1, 1);
}

const std::vector<engine::Button*>& LevelController::Buttons() const {
  // Every mode other than 0 uses the second list.
  return Constant::SelectedMode == 0 ? levelsList : levelsList1;
}

// Returns why a video would unlock nothing, or an empty string when one can be offered. Callers
// test for emptiness and log the text otherwise.
std::string LevelController::NoVideoUnlockReason() const {
  const int mode = Constant::SelectedMode;
  const int open = engine::Prefs::GetInt(keys::UnlockKey(mode), 0);
  if (open >= Constant::LevelCount(mode)) return "every level of mode " + std::to_string(mode) + " is open";
  // A pending unlock is applied only below the ceiling, so a video past it would unlock nothing
  // and leave its flag set for good.
  if (open >= kVideoUnlockCeiling)
    return "mode " + std::to_string(mode) + " has " + std::to_string(open) + " levels open; videos open levels only below " +
           std::to_string(kVideoUnlockCeiling);
  return {};
}

void LevelController::UpdateLevelsUI() {
  const int mode = Constant::SelectedMode;
  const std::string_view countKey = keys::UnlockKey(mode);
  const std::string flagKey = keys::UnlockOneLevelKey(mode);

  // A pending video unlock, applied while the mode has fewer than ten levels open and a level is
  // left to open; otherwise it stays pending.
  const int before = engine::Prefs::GetInt(countKey, 0);
  if (engine::Prefs::GetInt(flagKey, 0) == 1 && before < kVideoUnlockCeiling && before < Constant::LevelCount(mode)) {
    // The count rises and the flag clears together, so one video opens exactly one level: count 3
    // with flag 1 becomes 4 with flag 0, and the next redraw leaves it at 4.
    engine::Prefs::SetInt(countKey, before + 1);
    engine::Prefs::SetInt(flagKey, 0);
  }

  // Buttons past the unlocked count keep the locked look the scene gave them; a count above the
  // grid stops at its last button.
  const std::vector<engine::Button*>& buttons = Buttons();
  // Read again rather than reusing `before`, so a level opened just above is drawn in this same
  // pass.
  const int unlocked = std::min<int>(engine::Prefs::GetInt(countKey, 0), static_cast<int>(buttons.size()));
  for (int i = 0; i < unlocked; ++i) {
    if (!buttons[i]) {
      engine::Log::Warning("LevelController: level button " + std::to_string(i + 1) + " of mode " +
                           std::to_string(mode) + " is not set; skipped");
      continue;
    }
    // The list counts from 0 and levels from 1: buttons[0] is level 1.
    DrawUnlocked(*buttons[i], i + 1, imgOn);
  }

  if (mode == 0) {
    Show(levelsGroup1, true, "levelsGroup1");
    Show(levelsGroup2, false, "levelsGroup2");
  } else if (mode == 1) {
    Show(levelsGroup2, true, "levelsGroup2");
    Show(levelsGroup1, false, "levelsGroup1");
  }
  // Comes after the pending unlock, so the offer is judged on the new count.
  ShowOffer(NoVideoUnlockReason().empty());
}

void LevelController::ShowOffer(bool offered) {
  // Closes a panel left open once the offer lapses; it never opens one, which is left to
  // EnableWatchVideoPanel.
  if (!offered && watchVideoPanel && watchVideoPanel->activeSelf()) watchVideoPanel->SetActive(false);
  // The offer button is found by object name, so renaming it in the scene leaves it untouched
  // here.
  if (engine::GameObject* offer = FindBelow(gameObject(), kOfferButton))
    if (auto* button = offer->GetComponent<engine::Button>()) button->interactable = offered;
}

void LevelController::Loading() {
  UI_Controller* menu = UI_Controller::instance.Get();
  if (!menu) return;
  // The local `menu` does not get in the way: a name before :: is looked up only among namespaces
  // and types, so menu::Show is still the helper.
  menu::Show(menu->loading, false, "UI_Controller", "loading");
}

void LevelController::Click() {
  if (auto* sound = soundController.Get()) sound->ButtonClickPlay();
}

void LevelController::LevelClicked(int levelNum) {
  engine::Time::SetTimeScale(1);
  Click();
  // Two forms of the choice are stored, the result of LevelIndex here and the plain number below.
  // Both must be written before GamePlayWait starts the load.
  engine::Prefs::SetInt(keys::kLevelCheck, Constant::LevelIndex(levelNum));
  SelectedLevel = levelNum;
  engine::Prefs::SetInt(keys::kLevelNo, levelNum);
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::LevelPlay, levelNum);
  GamePlayWait();
}

void LevelController::GamePlayWait() {
  auto& engine = engine::Engine::Current();
  // Checked before the loading image appears; otherwise a missing scene would leave that image up
  // with nothing loading.
  if (!engine.HasScene(names::kGameplayScene)) {
    engine::Log::Error("LevelController: no scene \"" + std::string(names::kGameplayScene) + "\" to load");
    return;
  }
  Show(Loading_img, true, "Loading_img");
  async = engine.LoadSceneAsync(names::kGameplayScene);
}

void LevelController::EnableWatchVideoPanel() {
  if (const std::string reason = NoVideoUnlockReason(); !reason.empty()) {
    engine::Log::Info("LevelController: " + reason + "; no video unlock offered");
    return;
  }
  Show(watchVideoPanel, true, "watchVideoPanel");
}

void LevelController::DisableWatchVideoPanel() { Show(watchVideoPanel, false, "watchVideoPanel"); }

void LevelController::UnlockOneLevelByRewardedVideo() {
  // Tested again although the panel was checked on opening, since the count may have changed; this
  // spares the player a video that opens nothing.
  if (const std::string reason = NoVideoUnlockReason(); !reason.empty()) {
    engine::Log::Info("LevelController: " + reason + "; no video requested");
    return;
  }
  kavo::Ads::ShowRewardedVideo(
      kavo::PlaceholderName::LvlSelectionRewarded,
      menu::PayOnce<LevelController>(*this, "LevelController: level unlock video", [](LevelController& levels) {
        if (Constant::SelectedMode != 0) {
          engine::Log::Info("One Level Unlocked For Mode 1");
          engine::Prefs::SetInt(keys::kUnlockOneLevelMode1, 1);
        } else {
          engine::Log::Info("One Level Unlocked For Mode 0");
          engine::Prefs::SetInt(keys::kUnlockOneLevelMode0, 1);
        }
        levels.DisableWatchVideoPanel();
        // Must follow the flag write, because this call spends the flag and redraws the grid.
        levels.UpdateLevelsUI();
      }));
}

// The caller must have stored the credit already, since the counter starts from the stored balance
// minus `addCash`: with 500 stored and 200 added, the text counts from 300 to 500.
void LevelController::Update_Cash(int addCash) {
  // The coin sound is the main menu's; without a main menu the count is silent.
  UI_Controller* menu = UI_Controller::instance.Get();
  cashCounter.Update_Cash(addCash, playerCash, menu ? menu->coin_Adding_Sound.Get() : nullptr);
}

}  // namespace rescue
