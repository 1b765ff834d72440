/*
 * Builds the sound and music switches: four tinted copies of one button face go into the pop-up's
 * list, two buttons call the pop-up's click handlers, and each button's image starts on the face
 * that matches the stored setting.
 */
#include "scenes/settings_ui.h"

#include <memory>

#include "game/settings_popup.h"
#include "game/state/constant.h"
#include "scenes/menu_style.h"
#include "scenes/ui_art.h"

namespace rescue::scenes {

using namespace menu;

namespace {

constexpr Vec2 kSwitchSize{300, 76};
constexpr Color kOn{0.16f, 0.62f, 0.3f, 1};
constexpr Color kOff{0.32f, 0.34f, 0.38f, 1};

std::shared_ptr<engine::Sprite> SwitchFace(const char* name, Color color) {
  // Works on a copy, because the sprite from Face is shared by its other users and a name or
  // colour set on it would show up there too.
  auto sprite = std::make_shared<engine::Sprite>(*art::Face(kSwitchSize, 16));
  sprite->name = name;
  sprite->color = color;
  return sprite;
}

}  // namespace

SettingsPopUp& AddSettingsSwitches(GameObject& popup, GameObject& box) {
  auto& settings = popup.AddComponent<SettingsPopUp>();
  // Order matters: 0 and 1 are sound on and off, 2 and 3 music on and off, as the starting faces
  // below assume.
  settings.btnImgList = {SwitchFace("sound on", kOn), SwitchFace("sound off", kOff), SwitchFace("music on", kOn),
                         SwitchFace("music off", kOff)};
  engine::Button& sound = MenuButton(box, "SoundBtnClick", "SOUND", kTop, {0, 130}, kSwitchSize, Color::White(),
                                     Call(settings, &SettingsPopUp::SoundBtnClick));
  engine::Button& music = MenuButton(box, "MusicBtnClick", "MUSIC", kTop, {0, 230}, kSwitchSize, Color::White(),
                                     Call(settings, &SettingsPopUp::MusicBtnClick));
  settings.soundImg = sound.gameObject().GetComponent<engine::Image>();
  settings.musicImg = music.gameObject().GetComponent<engine::Image>();
  settings.soundImg->sprite = settings.btnImgList[Constant::IsSoundOn() ? 0 : 1];
  settings.musicImg->sprite = settings.btnImgList[Constant::IsMusicOn() ? 2 : 3];
  Caption(box, "hint", "Green is on, grey is off", kTop, {0, 300}, {400, 30}, 20, kMutedInk);
  return settings;
}

}  // namespace rescue::scenes
