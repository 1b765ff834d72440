/*
 * Switches off contacts for four layer pairs; Air with Player is not among them, so those two
 * still collide.
 */
#include "kits/layers.h"

#include "engine/physics/physics.h"

namespace kits {

void SetUpLayers() {
  using engine::Physics;
  Physics::IgnoreLayerCollision(layers::Air, layers::Buildings);
  Physics::IgnoreLayerCollision(layers::Air, layers::Traffic);
  Physics::IgnoreLayerCollision(layers::Air, layers::Walkers);
  Physics::IgnoreLayerCollision(layers::Walkers, layers::Traffic);
}

}  // namespace kits
