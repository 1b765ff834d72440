#pragma once
// The package's analytics demo: each of its buttons logs the analytics event named after the
// button's own object, so a person can see events reach both networks' journal.
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace kavo {

class KavoAnalyticsDemo : public engine::Component {
 public:
  void FlurryEventsBtnClick(engine::Button* btn);
};

}  // namespace kavo
