#pragma once
// The settings pop-up of the menus: toggles the stored sound and music switches and shows their
// state on its two buttons.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace rescue {

class SoundController;

class SettingsPopUp : public engine::Component {
 public:
  // 0 sound on, 1 sound off, 2 music on, 3 music off.
  std::vector<std::shared_ptr<engine::Sprite>> btnImgList;
  engine::Image* soundImg = nullptr;
  engine::Image* musicImg = nullptr;
  engine::Ref<SoundController> soundController;

  void Awake() override;

  void UI_Update();
  void SoundBtnClick();
  void MusicBtnClick();
  void CloseBtnClick();

 private:
  void Click();
  SoundController* Sound();
};

}  // namespace rescue
