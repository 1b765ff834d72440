#pragma once
// Marks the first start of the app: "IsFirstLaunch" holds 1 from then on.
#include "engine/core/component.h"

namespace rescue {

class GameStartUpScript : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace rescue
