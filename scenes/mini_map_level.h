#pragma once
// Keeps the gameplay scene's mini-map on the vehicle of the level being played. The level set-up
// settles which level that is only when the objective closes (a selection of 0 plays level 1, one
// past the last plays the last), so the map takes it from there rather than from the value read
// when the scene was built.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kits {
class MiniMap;
}

namespace rescue {
class LevelManager;
}

namespace rescue::scenes {

class MiniMapLevel : public engine::Component {
 public:
  engine::Ref<LevelManager> levels;
  engine::Ref<kits::MiniMap> map;

  void Update() override;
};

}  // namespace rescue::scenes
