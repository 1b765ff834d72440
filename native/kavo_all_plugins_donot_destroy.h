#pragma once
// Keeps the package's root object (and the managers placed under it) for the whole run: on its
// first frame it marks its object to survive scene loads.
#include "engine/core/component.h"

namespace kavo {

class KavoAllPluginsDonotDestroy : public engine::Component {
 public:
  void Start() override;
};

}  // namespace kavo
