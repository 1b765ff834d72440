/*
 * Updates drawn details each frame by reading the state of the parent or of components on the same
 * object, and does nothing when the needed parent or shape is absent.
 */
#include "scenes/vehicle_looks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "kits/common/ground_math.h"
#include "kits/heli/heli_controller.h"

namespace rescue::scenes {

void ArrowBeside::LateUpdate() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  transform().SetPosition(parent->position() + kits::HeadingVector(transform().yaw()) * radius);
}

void HeliHeight::Update() {
  auto* shape = gameObject().GetComponent<engine::ShapeRenderer>();
  auto* heli = gameObject().GetComponent<kits::HeliController>();
  if (!shape) return;
  const float target = heli && heli->IsFlying() ? cruise : 0.0f;
  const float step = climbRate * engine::Time::deltaTime();
  // Clamping to the target prevents overshoot: climbing from 5.95 by 0.08 stops at 6.
  shape->altitude = shape->altitude < target ? std::min(target, shape->altitude + step)
                                             : std::max(target, shape->altitude - step);
}

void ParkingRing::Update() {
  auto* shape = gameObject().GetComponent<engine::ShapeRenderer>();
  if (!shape) return;
  const engine::Color c = shape->color;
  // Parking is recognised from the marker's colour alone, so a change to that red must be matched
  // here.
  const bool parked = !shape->material && c.r > 0.9f && c.g < 0.1f && c.b < 0.1f;
  elapsed_ = parked ? std::min(seconds, elapsed_ + engine::Time::deltaTime()) : 0.0f;
  // Halfway through 3 seconds gives 0.5. The 0.01 floor avoids dividing by zero when seconds is 0.
  shape->progress = parked ? elapsed_ / std::max(seconds, 0.01f) : -1.0f;
}

}  // namespace rescue::scenes
