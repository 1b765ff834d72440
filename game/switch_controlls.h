#pragma once
// The control panel: while it is open the game runs ten thousand times slower (nearly frozen,
// never stopped, so routines and physics stay consistent); closing it restores normal speed.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace rescue {

class SwitchControlls_ : public engine::Component {
 public:
  static constexpr float kPanelTimeScale = 0.0001f;

  engine::GameObject* sterInput = nullptr;  // kept with the scene; the code does not use them
  engine::GameObject* btnInput = nullptr;
  engine::GameObject* panleMy = nullptr;    // the panel it opens

  void SwitchPanel();
  void SwitchPanel_Off();
};

}  // namespace rescue
