#pragma once
// A frame-rate meter on a text element: the smoothed rate rounded up, with 10 added below 25
// (a measured 20 shows as 30). The text is written every frame and enabled only while the
// frame-statistics overlay (F3) is on.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace rescue {

class showFPS1 : public engine::Component {
 public:
  engine::Ref<engine::Text> fpsText;  // the text that shows the rate
  float deltaTime = 0;                // frame time, smoothed by 0.1 per frame

  void Update() override;

  // The text shown for a smoothed frame time.
  static int Shown(float deltaTime);

 private:
  bool warned_ = false;
};

}  // namespace rescue
