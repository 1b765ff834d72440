#pragma once
// Puts the balance of now ("TotalStars") into one cash text each time its object becomes active,
// so a screen never opens on a balance that changed while it was closed (a purchase, a reward or
// a payout elsewhere). The text is set with the scene; while none is set it does nothing.
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace rescue {

class CashOnOpen : public engine::Component {
 public:
  engine::Text* cashText = nullptr;

  void OnEnable() override;
};

}  // namespace rescue
