#pragma once
// Escape as a person expects it: it presses the back or close button that is on screen. The
// scene lists its back and close buttons top-most first (dialogues before the panels under them);
// Escape presses the first one that is shown and reacts, and nothing when none is. The house
// interstitial, when it is up, is closed before anything else.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace rescue::scenes {

class BackKey : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Button>> buttons;
  // While one of these shows (a loading picture) Escape does nothing.
  std::vector<engine::Ref<engine::GameObject>> blockers;

  void Update() override;
  // The button Escape would press now, or null.
  engine::Button* Target() const;
};

}  // namespace rescue::scenes
