#include "kits/car/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/app/log.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "kits/common/active_list.h"
#include "kits/common/ground_math.h"
#include "kits/layers.h"

namespace kits {

using engine::Vec3;

namespace {
// Moves `v` towards zero by at most `step`, never past it.
float TowardZero(float v, float step) { return v > 0 ? std::max(0.0f, v - step) : std::min(0.0f, v + step); }
constexpr float kStandstill = 0.5f;  // below this a pedal against the motion changes direction
constexpr float kCorner = 0.6f;      // rounded body corners: a glancing touch slides off
// A change of velocity within one step that only a contact explains, and how many steps a wall
// is remembered after its last push (sliding along it, the car no longer pushes into it).
constexpr float kWallPush = 0.05f;
constexpr int kWallMemory = 6;
// Steeper than this the car meets the wall head on: no side to slide to, the player steers or
// backs off.
constexpr float kHeadOn = 80;
constexpr float kMaxAlignRate = 360;
}  // namespace

CarController& CarController::AddTo(engine::GameObject& car) {
  car.layer = layers::Player;
  auto& body = car.AddComponent<engine::Rigidbody>();
  body.mass = 1000;
  body.angularDrag = 2;
  auto& box = car.AddComponent<engine::BoxCollider>();
  box.size = {2, 1, 4.2f};
  box.cornerRadius = kCorner;
  return car.AddComponent<CarController>();
}

CarController* CarController::Controlled() {
  for (auto& ref : ActiveList<CarController>::All())
    if (ref->canControl) return ref.Get();
  return nullptr;
}

void CarController::Awake() { body_ = gameObject().GetComponent<engine::Rigidbody>(); }
void CarController::OnEnable() { ActiveList<CarController>::Add(this); }
void CarController::OnDisable() { ActiveList<CarController>::Remove(this); }

engine::Rigidbody* CarController::Body() {
  if (!body_) body_ = gameObject().GetComponent<engine::Rigidbody>();
  if (!body_ && !warnedNoBody_) {
    warnedNoBody_ = true;
    engine::Log::Warning("CarController: " + gameObject().name + " has no Rigidbody; the car cannot move");
  }
  return body_.Get();
}

float CarController::ForwardSpeed() const {
  const engine::Rigidbody* rb = body_.Get();
  return rb ? Dot2(rb->velocity(), HeadingVector(transform().yaw())) : 0.0f;
}

float CarController::MaxYawRate(float forwardSpeed) const {
  const float over = std::max(0.0f, std::abs(forwardSpeed) - fullLockSpeed);
  const float steer = maxSteerAngle / (1 + over / std::max(0.1f, steerFalloffSpeed));
  return std::abs(forwardSpeed) * std::tan(steer * engine::kDegToRad) / std::max(0.1f, wheelBase) * engine::kRadToDeg;
}

engine::Vec3 CarController::WallNormal(Vec3 velocity) {
  const Vec3 push = Flat(velocity - setVelocity_);
  if (Length2(push) > kWallPush) {
    wallNormal_ = Normalized2(push);
    wallAge_ = 0;
  } else {
    ++wallAge_;
  }
  return wallAge_ <= kWallMemory ? wallNormal_ : Vec3{};
}

void CarController::FixedUpdate() {
  engine::Rigidbody* rb = Body();
  if (!rb) return;
  const float dt = engine::Time::deltaTime();
  throttle_ = canControl ? engine::Input::GetAxis("Vertical") : 0.0f;
  steer_ = canControl ? engine::Input::GetAxis("Horizontal") : 0.0f;

  const Vec3 forward = HeadingVector(transform().yaw());
  const Vec3 right = RightOf(forward);
  // The body's velocity already carries what collisions did to it in the last step.
  const Vec3 v = rb->velocity();
  float along = Dot2(v, forward);
  float sideways = Dot2(v, right);

  // Leaning on a wall at a slant, the car keeps the speed the wall left it along the wall (rather
  // than only its share along the nose, lost again at every step) and the nose swings along it.
  const Vec3 wall = WallNormal(v);
  const float travelSign = (along != 0 ? along : throttle_) < 0 ? -1.0f : 1.0f;
  const Vec3 travel = forward * travelSign;
  const Vec3 alongWall = Normalized2(travel - wall * Dot2(travel, wall));
  const float slant = DeltaAngle(YawOf(travel), YawOf(alongWall));
  const bool sliding = Length2(wall) > 0 && Dot2(travel, wall) < -0.05f && std::abs(slant) < kHeadOn;
  if (sliding) along = travelSign * std::max(0.0f, Dot2(v, alongWall));

  if (throttle_ > 0) {
    along = along < -kStandstill ? TowardZero(along, brakeDeceleration * throttle_ * dt)
                                 : along + acceleration * throttle_ * dt;
  } else if (throttle_ < 0) {
    along = along > kStandstill ? TowardZero(along, brakeDeceleration * -throttle_ * dt)
                                : along + reverseAcceleration * throttle_ * dt;
  } else {
    along = TowardZero(along, rollingDeceleration * dt);
  }
  // Space is the brake alone: it slows the car whichever way it rolls and never reverses it.
  if (canControl && engine::Input::GetKey(engine::Key::Space)) along = TowardZero(along, brakeDeceleration * dt);
  along = std::clamp(along, -maxReverseSpeed, maxSpeed);
  sideways *= 1 - std::clamp(lateralGrip, 0.0f, 1.0f);
  const bool stillSliding = sliding && along * travelSign > 0;
  setVelocity_ = stillSliding ? alongWall * std::abs(along) : forward * along + right * sideways;
  rb->SetVelocity(setVelocity_);

  // A bicycle model: the turn rate follows the wheels' angle and the speed, and flips in reverse.
  float turnSpeed = along;
  if (throttle_ != 0 && std::abs(along) < minTurnSpeed) turnSpeed = throttle_ > 0 ? minTurnSpeed : -minTurnSpeed;
  float yawRate = MaxYawRate(turnSpeed) * steer_ * (turnSpeed < 0 ? -1.0f : 1.0f);
  if (stillSliding) yawRate += std::clamp(slant * wallAlignRate, -kMaxAlignRate, kMaxAlignRate);
  rb->SetAngularVelocity(yawRate);
}

}  // namespace kits
