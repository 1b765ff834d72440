/*
 * Plays music through one source and effects through another. Each play request first checks a
 * stored switch, then that the source and clip are set. Awake decides which object stays, and
 * other components reach it through Find. Menu and in-game music share audioLoop, so starting one
 * replaces the other's clip.
 */
#include "game/sound_controller.h"

#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "game/state/constant.h"

namespace rescue {

engine::Ref<SoundController> SoundController::instance_;

SoundController* SoundController::Find() {
  // Objects waiting to be destroyed are passed over here and in the search below, so callers are
  // not handed a duplicate that Awake is removing.
  if (SoundController* kept = instance_.Get(); kept && !kept->gameObject().pendingDestroy()) return kept;
  auto* engine = engine::Engine::TryCurrent();
  if (!engine) return nullptr;
  for (SoundController* s : engine->FindObjectsOfType<SoundController>())
    if (!s->gameObject().pendingDestroy()) return s;
  return nullptr;
}

void SoundController::Awake() {
  SoundController* kept = instance_.Get();
  if (kept && kept != this) {
    engine::Engine::Current().Destroy(&gameObject());
    return;
  }
  // Reached only by the object that stays; a duplicate has returned above and must not be marked
  // to survive.
  engine::Engine::Current().DontDestroyOnLoad(&gameObject());
  instance_ = this;
}

void SoundController::MenuMusicPlay() {
  if (!Constant::IsMusicOn()) return;
  PlayMusic(menuMusic, "menuMusic");
}

void SoundController::InGamePlay() {
  // Stops before the switch is checked, so music already playing ends even when the music switch
  // is off.
  StopMusicPlay();
  if (!Constant::IsMusicOn()) return;
  PlayMusic(ingameMusic, "ingameMusic");
}

void SoundController::StopMusicPlay() {
  if (auto* source = audioLoop.Get()) {
    source->Stop();
    return;
  }
  WarnOnce("audioLoop");
}

void SoundController::ButtonClickPlay() {
  if (!Constant::IsSoundOn()) return;
  PlayEffect(btnClickSound, "btnClickSound");
}

void SoundController::CashCountSound() {
  if (!Constant::IsMusicOn()) return;
  PlayEffect(cashCountSound, "cashCountSound");
}

void SoundController::CheckPointSound() {
  if (!Constant::IsMusicOn()) return;
  PlayEffect(checkPointSound, "checkPointSound");
}

void SoundController::GameOverSound() {
  if (!Constant::IsMusicOn()) return;
  PlayEffect(gameOverMusic, "gameOverMusic");
}

void SoundController::GameComplete() {
  if (!Constant::IsMusicOn()) return;
  PlayEffect(gameComplete, "gameComplete");
}

void SoundController::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, std::string_view what) {
  auto* source = audioLoop.Get();
  if (!source) return WarnOnce("audioLoop");
  if (!clip) return WarnOnce(what);
  source->clip = clip;
  source->Play();
}

void SoundController::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip, std::string_view what) {
  auto* source = audioPlayOneShoot.Get();
  // The source is checked before the clip, so when both are unset the warning names the source.
  if (!source) return WarnOnce("audioPlayOneShoot");
  if (!clip) return WarnOnce(what);
  source->PlayOneShot(clip, 1.0f);
}

// A player set up without one of its clips or sources stays silent there; one line is enough.
void SoundController::WarnOnce(std::string_view what) {
  // emplace reports false for a name already in the set, so a second request for the same unset
  // clip logs nothing.
  if (!warned_.emplace(what).second) return;
  engine::Log::Warning("SoundController: " + std::string(what) + " is not set; that sound is skipped");
}

}  // namespace rescue
