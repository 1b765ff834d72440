#pragma once
// Makes the image of its object blink: after `delay` seconds of game time the image switches
// between shown and hidden every `time` seconds, for as long as the object stays active. The
// blinking starts on the first frame only, so it does not resume after a reactivation.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui.h"

namespace rescue {

class blinkEffect : public engine::Component {
 public:
  float delay = 0;  // before the first toggle
  float time = 1;   // between two toggles
  engine::Ref<engine::Image> img;  // the image of this object, looked up on the first frame

  void Start() override;

 private:
  engine::Routine StartBlinking();
  engine::Routine Blink();

  double nextToggle_ = 0;  // game time of the next toggle
};

}  // namespace rescue
