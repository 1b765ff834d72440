#include "kits/camera/follow_camera.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "kits/common/ground_math.h"

namespace kits {

using engine::Vec3;

Vec3 FollowCamera::Goal() const {
  Vec3 p = target->transform.position();
  if (lookAheadSeconds > 0) {
    if (auto* rb = target->GetComponentInParent<engine::Rigidbody>()) {
      Vec3 lead = Flat(rb->velocity()) * lookAheadSeconds;
      const float l = Length2(lead);
      if (l > maxLookAhead) lead = lead * (maxLookAhead / l);
      p = p + lead;
    }
  }
  return {p.x, height, p.z};
}

void FollowCamera::Snap() {
  if (!target) return;
  transform().SetPosition(Goal());
  if (followYaw) transform().SetYaw(target->transform.yaw());
}

void FollowCamera::OnEnable() { Snap(); }

void FollowCamera::LateUpdate() {
  if (!target) return;
  const Vec3 goal = Goal();
  const float dt = engine::Time::deltaTime();
  // Frame-rate independent easing: the same share of the gap closes per second at any rate.
  const float k = smoothing > 0 ? 1 - std::exp(-smoothing * dt) : 1.0f;
  transform().SetPosition(Lerp(transform().position(), goal, k));
  if (followYaw) {
    const float yaw = transform().yaw();
    transform().SetYaw(yaw + DeltaAngle(yaw, target->transform.yaw()) * k);
  }
}

}  // namespace kits
