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
}  // namespace

CarController& CarController::AddTo(engine::GameObject& car) {
  car.layer = layers::Player;
  auto& body = car.AddComponent<engine::Rigidbody>();
  body.mass = 1000;
  body.angularDrag = 2;
  auto& box = car.AddComponent<engine::BoxCollider>();
  box.size = {2, 1, 4.2f};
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
  rb->SetVelocity(forward * along + right * sideways);

  // A bicycle model: the turn rate follows the wheels' angle and the speed, and flips in reverse.
  float turnSpeed = along;
  if (throttle_ != 0 && std::abs(along) < minTurnSpeed) turnSpeed = throttle_ > 0 ? minTurnSpeed : -minTurnSpeed;
  const float yawRate = MaxYawRate(turnSpeed) * steer_ * (turnSpeed < 0 ? -1.0f : 1.0f);
  rb->SetAngularVelocity(yawRate);
}

}  // namespace kits
