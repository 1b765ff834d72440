#pragma once
// The game's one music and sound-effect player. The first one created survives scene loads and
// serves every scene; a later one removes its own object. The stored music switch gates the music
// and the four event effects, the sound switch gates only the button click.
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace rescue {

class SoundController : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> menuMusic;
  std::shared_ptr<engine::AudioClip> btnClickSound;
  std::shared_ptr<engine::AudioClip> ingameMusic;
  std::shared_ptr<engine::AudioClip> gameOverMusic;
  std::shared_ptr<engine::AudioClip> gameComplete;
  std::shared_ptr<engine::AudioClip> cashCountSound;
  std::shared_ptr<engine::AudioClip> checkPointSound;
  engine::Ref<engine::AudioSource> audioLoop;          // the current music; set to loop
  engine::Ref<engine::AudioSource> audioPlayOneShoot;  // effects, which may overlap
  static engine::Ref<SoundController> instance_;

  // The surviving player, or else the first one among the loaded scenes; null when there is none
  // (callers then skip their sound).
  static SoundController* Find();

  void Awake() override;

  void MenuMusicPlay();
  void InGamePlay();
  void StopMusicPlay();
  void ButtonClickPlay();
  void CashCountSound();
  void CheckPointSound();
  void GameOverSound();
  void GameComplete();

 private:
  void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, std::string_view what);
  void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip, std::string_view what);
  void WarnOnce(std::string_view what);

  std::set<std::string, std::less<>> warned_;
};

}  // namespace rescue
