#pragma once
// A frame-rate meter kept across scene loads: draws the smoothed frame time and rate, as
// "16.7 ms (60 fps)", in pale yellow at the top of the screen, while the frame-statistics
// overlay (F3) is on; it measures all the time.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/gui.h"

namespace rescue {

class FPS_Test_ : public engine::Component {
 public:
  float deltaTime = 0;  // frame time, smoothed by 0.1 per frame

  void Start() override;
  void Update() override;
  void OnGUI(engine::Gui& gui) override;

  // "{ms:0.0} ms ({fps:0.} fps)" for a smoothed frame time.
  static std::string Format(float deltaTime);
};

}  // namespace rescue
