#pragma once
// A frame-rate meter that samples one frame's duration about every 0.6 s and draws "FPS :60"
// (or "Pause" while the game runs at another speed) in a fixed rectangle; it samples always
// and draws only while the frame-statistics overlay (F3) is on.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/ui/gui.h"

namespace rescue {

class fps3 : public engine::Component {
 public:
  static constexpr int kGuiDepth = 2;

  std::string label;                    // the text drawn
  float count = 0;                      // the last sampled frame rate
  engine::Rect recc{5, 40, 100, 25};    // where the label is drawn, screen pixels
  engine::GuiStyle gui1;                // the label's style

  void Start() override;
  void OnGUI(engine::Gui& gui) override;

 private:
  engine::Routine Sample();
  bool depthSet_ = false;
};

}  // namespace rescue
