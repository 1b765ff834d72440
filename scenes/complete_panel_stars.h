#pragma once
// On the complete panel: when it opens, the mission controller of the level just played lights
// its star images (Given_Stars), as many as the run earned.
#include "engine/core/component.h"

namespace rescue::scenes {

class CompletePanelStars : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace rescue::scenes
