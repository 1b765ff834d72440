#include "kits/walker/pedestrian.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "kits/common/active_list.h"
#include "kits/common/ground_math.h"

namespace kits {

using engine::Vec3;

namespace {
constexpr float kArrived = 0.3f;
constexpr float kTurnGain = 6;  // per second, of the heading error
}

float Pedestrian::Random01() {
  // xorshift32: plenty for wandering, and each walker keeps its own sequence.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void Pedestrian::OnEnable() { ActiveList<Pedestrian>::Add(this); }
void Pedestrian::OnDisable() { ActiveList<Pedestrian>::Remove(this); }

void Pedestrian::Start() {
  body_ = gameObject().GetComponent<engine::Rigidbody>();
  if (homeFromStart) home = transform().position();
  state_ = seed ? seed : (Id().index * 2654435761u) ^ 0x9E3779B9u;
  if (state_ == 0) state_ = 1;
  pauseLeft_ = Random01() * maxPause;
}

void Pedestrian::PickTarget() {
  const Vec3 here = transform().position();
  const float angle = Random01() * 360.0f;
  const float reach = wanderStep * (0.3f + 0.7f * Random01());
  Vec3 t = here + HeadingVector(angle) * reach;
  // Points past the edge of the area are pulled back inside it, towards home.
  const Vec3 fromHome = Flat(t - home);
  const float d = Length2(fromHome);
  if (d > areaRadius) t = home + fromHome * (areaRadius / d);
  t.y = here.y;
  target_ = t;
  walking_ = true;
  walkLeft_ = engine::GroundDistance(here, t) / std::max(0.1f, speed) * 2 + 1;
}

void Pedestrian::Move(Vec3 velocity, float yawRate) {
  if (auto* rb = body_.Get()) {
    rb->SetVelocity(velocity);
    rb->SetAngularVelocity(yawRate);
    return;
  }
  const float dt = engine::Time::deltaTime();
  auto& t = transform();
  if (velocity.x != 0 || velocity.z != 0) t.SetPosition(t.position() + velocity * dt);
  if (yawRate != 0) t.SetYaw(t.yaw() + yawRate * dt);
}

void Pedestrian::FixedUpdate() {
  const float dt = engine::Time::deltaTime();
  if (!walking_) {
    pauseLeft_ -= dt;
    if (pauseLeft_ > 0) {
      if (body_) Move({}, 0);
      return;
    }
    PickTarget();
  }
  const Vec3 here = transform().position();
  const Vec3 to = Flat(target_ - here);
  const float distance = Length2(to);
  walkLeft_ -= dt;
  if (distance < kArrived || walkLeft_ <= 0) {
    walking_ = false;
    pauseLeft_ = minPause + (maxPause - minPause) * Random01();
    Move({}, 0);
    return;
  }
  const float turn = DeltaAngle(transform().yaw(), YawOf(to));
  // Walks towards the point while it turns, so it never circles around it.
  const Vec3 velocity = to * (std::min(speed, distance / std::max(dt, 1e-4f)) / distance);
  Move(velocity, std::clamp(turn * kTurnGain, -360.0f, 360.0f));
}

}  // namespace kits
