#pragma once
// Escape as a person expects it: it presses the back or close button that is on screen. The
// scene lists its back and close buttons top-most first (dialogues before the panels under them);
// Escape presses the first one that is shown and reacts, and nothing when none is. Return does
// the same with the panels' main buttons (START, OK, NEXT, RESUME), also listed top-most first.
// The house interstitial, when it is up, is closed by Escape before anything else.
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
  // The main buttons Return presses; while one of `confirmBlockers` shows Return does nothing.
  std::vector<engine::Ref<engine::Button>> confirms;
  std::vector<engine::Ref<engine::GameObject>> confirmBlockers;

  void Update() override;
  // The button Escape would press now, or null.
  engine::Button* Target() const;
  // The button Return would press now, or null.
  engine::Button* ConfirmTarget() const;
};

}  // namespace rescue::scenes
