/*
 * Drives the gameplay scene's panels through small handlers, the mission starting when
 * ObjectiveWait_Off calls LevelManager::InitLevel. Pausing, notifications and completion hide the
 * on-screen controls through DisableController_; handlers that return to play restore them through
 * NotDisableController_. PausePanel slows the engine's time scale, and Resume, the notification
 * closers, Home and both retries set it back to 1. Levels are changed by setting
 * Selection::SelectedLevel and reloading the scene, where a new LevelManager reads it.
 */
#include "game/pause.h"

#include <string>

#include "ads/kavo_ads.h"
#include "analytics/kavo_analytics.h"
#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "game/scene_loading.h"
#include "game/sound_controller.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "game/state/selection.h"
#include "game/state/shared_names.h"
#include "package/package_identifier.h"

namespace rescue {

namespace {

void Show(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

// The store page of this app, or empty where the platform has no store to open.
std::string RateLink() {
  const std::string& id = engine::Application::identifier();
  switch (engine::Application::platform()) {
    case engine::Platform::Android:
      return "market://details?id=" + id;
    case engine::Platform::WebPlayer:
      return "https://play.google.com/store/apps/details?id=" + id;
    case engine::Platform::Linux:
      // The desktop's browser shows the web store page; only a plain identifier goes into it.
      if (!kavo::IsPlainPackageIdentifier(id)) {
        engine::Log::Warning("Pause: the package identifier is not a plain identifier; no store page opened");
        return {};
      }
      return "https://play.google.com/store/apps/details?id=" + id;
    // The empty link makes GoTorateUS_OnComplete skip OpenURL.
    default:
      return {};
  }
}

}  // namespace

// Leaves the scene waiting on the objective: its view on, the controls off, the panel open. No
// level is set up until the player closes that panel.
void Pause::Start() {
  EnableCam();
  Show(controlsEnable, false);
  levelManager = engine::Engine::Current().FindObjectOfType<LevelManager>();
  if (!levelManager) engine::Log::Warning("Pause: no LevelManager in the scene; closing the objective starts no level");
  ObjectiveWait();
  soundController = SoundController::Find();
  if (auto* sound = soundController.Get()) {
    sound->StopMusicPlay();
    sound->InGamePlay();
  }
}

void Pause::EnableCam() { Show(isCamEnable, true); }

void Pause::DisableCam() { Show(isCamEnable, false); }

void Pause::ObjectiveWait() {
  if (storyText) storyText->text = kObjectiveText;
  Show(objectiveWait, true);
}

void Pause::ObjectiveWait_Off() {
  Click();
  Show(objectiveWait, false);
  if (Constant::SelectedMode == 1) Show(helicopterCanvas, true);
  if (Constant::SelectedMode == 0) Show(controlsEnable, true);
  if (auto* levels = levelManager.Get())
    levels->InitLevel();
  else
    engine::Log::Warning("Pause: no LevelManager to start the level");
  // Comes last, after InitLevel has shown the level and the on-foot set-up, and runs even when no
  // LevelManager was found.
  DisableCam();
}

// Hides the controls of both modes, so callers need not check which one is being played.
void Pause::DisableController_() {
  Show(controllerDisable, false);
  Show(helicopterCanvas, false);
}

// Shows the controls of the current mode alone; a mode other than 0 or 1 shows none.
void Pause::NotDisableController_() {
  if (Constant::SelectedMode == 1) Show(helicopterCanvas, true);
  if (Constant::SelectedMode == 0) Show(controllerDisable, true);
}

void Pause::HelicopterCanvasAppearance(bool flag) { Show(helicopterCanvas, flag); }

void Pause::PausePanel() {
  Click();
  kavo::Ads::ShowInterstitial(kavo::PlaceholderName::PauseBtn);
  // At 0.01, half a second of scaled time lasts 50 real seconds, so scaled timers still creep
  // forward behind the panel.
  engine::Time::SetTimeScale(kPausedTimeScale);
  Show(pausePanel, true);
  DisableController_();
}

// Undoes PausePanel: the controls return, time runs at full speed and the panel closes.
void Pause::Resume() {
  Click();
  NotDisableController_();
  engine::Time::SetTimeScale(1);
  Show(pausePanel, false);
}

void Pause::EnableNotificationPanel() {
  Show(notificationPanel, true);
  DisableController_();
}

void Pause::DisableNotificationPanel() {
  Click();
  NotDisableController_();
  // Opening this panel does not slow time, so this matters when something else did; play goes on
  // at full speed either way.
  engine::Time::SetTimeScale(1);
  Show(notificationPanel, false);
}

void Pause::EnableNotificationPanel1() {
  Show(notificationPanel1, true);
  DisableController_();
}

void Pause::DisableNotificationPanel1() {
  Click();
  NotDisableController_();
  engine::Time::SetTimeScale(1);
  Show(notificationPanel1, false);
}

void Pause::GameOver() {
  // GameOverSound checks the music switch, so with music off the panel opens in silence.
  if (auto* sound = soundController.Get()) sound->GameOverSound();
  Show(gameOver, true);
}

void Pause::GameComplete() {
  Show(gameComplete, true);
  DisableController_();
}

// Nothing refreshes this text by itself: call it after either counter changes. With patientCounter
// 2 and targetValue 5 it shows "2/5".
void Pause::SetPatientsCounterValue() {
  if (!patientsCounterText) return;
  patientsCounterText->text =
      std::to_string(GameController_::patientCounter) + "/" + std::to_string(GameController_::targetValue);
}

void Pause::RateUsPanel() {
  Show(rateUsPanel, true);
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::RateUsInGame);
}

// Declining leads on to the completion panel, which this handler opens itself.
void Pause::RateUsPanel_Off() {
  Show(rateUsPanel, false);
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::RateUsNo);
  GameComplete();
}

void Pause::GoTorateUS_OnComplete() {
  // Stored before the link is built, so the answer is kept even where no store page can be opened.
  engine::Prefs::SetInt(keys::kRateUs, 1);
  Show(rateUsPanel, false);
  if (const std::string link = RateLink(); !link.empty()) engine::Application::OpenURL(link);
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::RateUsYes);
}

void Pause::Home() {
  Click();
  Show(Loading_img, true);
  // Coming from the pause panel, the scale is still 0.01 here.
  engine::Time::SetTimeScale(1);
  // The loading picture covers the whole screen and catches every press: it must not stay up
  // when there is no menu to go to.
  if (!LoadSceneIfRegistered(names::kMainMenuScene, "Pause")) Show(Loading_img, false);
}

// The selection is left alone, so the LevelManager of the reloaded scene takes the same level
// again.
void Pause::Retry() {
  Click();
  engine::Time::SetTimeScale(1);
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::LevelPlay, Selection::SelectedLevel);
  engine::Engine::Current().LoadSceneAsync(names::kGameplayScene);
}

// The selection must be set before the load, because the new LevelManager reads it in its
// constructor. With no stored previous level it becomes 0.
void Pause::Retry_OnComplet() {
  Click();
  engine::Time::SetTimeScale(1);
  // Completion may already have moved the selection on; replay the level just won.
  Selection::SelectedLevel = engine::Prefs::GetInt(keys::kPrevLevel, 0);
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::LevelPlay, Selection::SelectedLevel);
  engine::Engine::Current().LoadSceneAsync(names::kGameplayScene);
}

void Pause::NextLevel() {
  Click();
  auto& engine = engine::Engine::Current();
  const int mode = Constant::SelectedMode;
  const int last = Constant::LevelCount(mode);
  // Winning the last level moves the selection past it; there is no level to go on to, so the
  // player goes back to the menus with the last level selected.
  if (Selection::SelectedLevel > last) {
    // With 10 levels, a selection of 11 is past the last and is put back to 10.
    Selection::SelectedLevel = last;
    engine::Log::Info("Last level of mode " + std::to_string(mode) + " completed");
    engine::Time::SetTimeScale(1);
    LoadSceneIfRegistered(names::kMainMenuScene, "Pause");
    return;
  }
  // Reloads the running scene under its own name; its new LevelManager then reads the current
  // selection.
  engine.LoadScene(engine.activeSceneName());
}

// Stays silent when Start found no sound player.
void Pause::Click() {
  if (auto* sound = soundController.Get()) sound->ButtonClickPlay();
}

}  // namespace rescue
