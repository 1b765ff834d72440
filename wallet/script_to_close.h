#pragma once
// Closes its panel 2.49 s after the panel opened (the wallet's short reward messages).
#include "engine/core/component.h"

namespace rescue {

class scriptToClose : public engine::Component {
 public:
  float timeMax = 2.49f;   // seconds the panel stays open
  float currentTime = 0;   // seconds since it opened

  void OnEnable() override;
  void Update() override;
  void closeFunction();
};

}  // namespace rescue
