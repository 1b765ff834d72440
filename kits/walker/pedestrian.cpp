#include "kits/walker/pedestrian.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "kits/common/active_list.h"
#include "kits/car/car_controller.h"
#include "kits/common/ground_math.h"
#include "kits/traffic/traffic_car.h"

namespace kits {

using engine::Vec3;

namespace {
constexpr float kArrived = 0.3f;
constexpr float kTurnGain = 6;  // per second, of the heading error
constexpr float kDodgeAhead = 10;   // a car this close and coming makes it step aside
constexpr float kDodgeHalfWidth = 2;
constexpr float kDodgeSpeed = 2.5f;
constexpr float kDodgeCheckSeconds = 0.2f;

// Whether a car at `at` heading along `forward` at `speed` is about to run over `p`; if so, which
// way is away from its path.
bool InPath(Vec3 p, Vec3 at, Vec3 forward, float speed, Vec3& away) {
  if (std::abs(speed) < 0.5f) return false;
  const Vec3 heading = speed > 0 ? forward : forward * -1;
  const Vec3 rel = Flat(p - at);
  const float ahead = Dot2(rel, heading);
  const float side = Dot2(rel, RightOf(heading));
  if (ahead < 0 || ahead > kDodgeAhead || std::abs(side) > kDodgeHalfWidth) return false;
  away = RightOf(heading) * (side >= 0 ? 1.0f : -1.0f);
  return true;
}
}  // namespace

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

bool Pedestrian::Dodge() {
  // A look round every few tenths of a second is quick enough for a person and much cheaper.
  checkIn_ -= engine::Time::deltaTime();
  if (checkIn_ > 0 || dodging_) return dodging_;
  checkIn_ = kDodgeCheckSeconds * (0.75f + 0.5f * Random01());
  const Vec3 here = transform().position();
  Vec3 away{};
  bool threatened = false;
  // Most cars are far away; those are skipped before their heading is worked out.
  auto check = [&](const engine::Component& car, float speed) {
    const Vec3 at = car.transform().position();
    if (std::abs(at.x - here.x) > kDodgeAhead || std::abs(at.z - here.z) > kDodgeAhead) return false;
    return InPath(here, at, HeadingVector(car.transform().yaw()), speed, away);
  };
  for (auto& r : ActiveList<CarController>::All())
    if ((threatened = check(*r, r->ForwardSpeed()))) break;
  if (!threatened)
    for (auto& r : ActiveList<TrafficCar>::All())
      if ((threatened = check(*r, r->speed()))) break;
  if (threatened && !dodging_) {
    // Clear of the car's width, even if that means leaving the area for a moment.
    target_ = here + away * (kDodgeHalfWidth + 1.5f);
    target_.y = here.y;
    walking_ = true;
    dodging_ = true;
    walkLeft_ = 3;
  }
  return dodging_;
}

void Pedestrian::FixedUpdate() {
  const float dt = engine::Time::deltaTime();
  Dodge();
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
    dodging_ = false;
    pauseLeft_ = minPause + (maxPause - minPause) * Random01();
    Move({}, 0);
    return;
  }
  const float turn = DeltaAngle(transform().yaw(), YawOf(to));
  // Walks towards the point while it turns, so it never circles around it.
  const float pace = dodging_ ? std::max(speed, kDodgeSpeed) : speed;
  const Vec3 velocity = to * (std::min(pace, distance / std::max(dt, 1e-4f)) / distance);
  Move(velocity, std::clamp(turn * kTurnGain, -360.0f, 360.0f));
}

}  // namespace kits
