#pragma once
// A loose ball in the parks: a plain rigid body that walkers and cars knock about.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace rescue {

class ballController : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> rb;  // its own body, taken on the first frame

  void Start() override;
};

}  // namespace rescue
