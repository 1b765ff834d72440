#include "game/settings_popup.h"

#include <string>

#include "engine/app/log.h"
#include "engine/core/game_object.h"
#include "engine/settings/prefs.h"
#include "game/sound_controller.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"

namespace rescue {

namespace {
constexpr std::size_t kSoundOn = 0, kSoundOff = 1, kMusicOn = 2, kMusicOff = 3;
}

void SettingsPopUp::Awake() { soundController = SoundController::Find(); }

void SettingsPopUp::UI_Update() {
  if (btnImgList.size() <= kMusicOff) {
    engine::Log::Warning("SettingsPopUp: btnImgList needs 4 sprites, has " + std::to_string(btnImgList.size()) +
                         "; the switch icons are left as they are");
    return;
  }
  if (soundImg)
    soundImg->overrideSprite = btnImgList[Constant::IsSoundOn() ? kSoundOn : kSoundOff];
  else
    engine::Log::Warning("SettingsPopUp: soundImg is not set");
  if (musicImg)
    musicImg->overrideSprite = btnImgList[Constant::IsMusicOn() ? kMusicOn : kMusicOff];
  else
    engine::Log::Warning("SettingsPopUp: musicImg is not set");
}

void SettingsPopUp::SoundBtnClick() {
  const bool wasOn = Constant::IsSoundOn();
  engine::Log::Info(std::string("sound == ") + (wasOn ? "True" : "False"));
  engine::Prefs::SetInt(keys::kIsSoundOn, wasOn ? 1 : 0);
  // After the switch, so the click is heard only when sound was just turned on.
  Click();
  UI_Update();
}

void SettingsPopUp::MusicBtnClick() {
  Click();
  const bool wasOn = Constant::IsMusicOn();
  engine::Prefs::SetInt(keys::kIsMusicOn, wasOn ? 1 : 0);
  if (auto* sound = Sound()) {
    if (wasOn)
      sound->StopMusicPlay();
    else
      sound->MenuMusicPlay();
  }
  UI_Update();
}

void SettingsPopUp::CloseBtnClick() {
  Click();
  gameObject().SetActive(false);
}

void SettingsPopUp::Click() {
  if (auto* sound = Sound()) sound->ButtonClickPlay();
}

// The pop-up may be built before the surviving player exists (a menu opened first in a test or a
// tool), so an empty handle is looked up again rather than taken as "no sound".
SoundController* SettingsPopUp::Sound() {
  if (!soundController) soundController = SoundController::Find();
  return soundController.Get();
}

}  // namespace rescue
