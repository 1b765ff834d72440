#pragma once
// While the autopilot plays, closes the panels that wait for a person: the objective at the
// start and the notification after each checkpoint, by pressing their buttons as a person would
// (Button::Press), a moment after each opens. It touches nothing else, and nothing at all while
// the autopilot is off.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace rescue::scenes {

class AutoplayDirector : public engine::Component {
 public:
  float reactionSeconds = 0.4f;  // unscaled, from the moment a button shows
  std::vector<engine::Ref<engine::Button>> buttons;

  void Update() override;

 private:
  std::vector<float> shownFor_;
};

}  // namespace rescue::scenes
