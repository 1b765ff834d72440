#pragma once
// Keeps the HUD's mission figures (time, patients, checkpoints) off the screen until the mission
// runs: while the objective panel is open they have no values yet, and "0/0" or a bare TIME would
// only puzzle a new player.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace rescue::scenes {

class HudCounters : public engine::Component {
 public:
  engine::Ref<engine::GameObject> objective;            // the objective panel
  std::vector<engine::Ref<engine::GameObject>> figures;  // shown once the objective has closed
  void Update() override;
};

}  // namespace rescue::scenes
