/*
 * Flies a body by easing its ground velocity towards what the stick asks for, one fixed step at a
 * time. The control canvas acts as the switch: while it is hidden or unset, FixedUpdate holds the
 * body still and reads no input. Enabled instances sit in ActiveList, where Flying looks for one
 * whose canvas is shown.
 */
#include "kits/heli/heli_controller.h"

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

HeliController& HeliController::AddTo(engine::GameObject& heli) {
  heli.layer = layers::Air;
  auto& body = heli.AddComponent<engine::Rigidbody>();
  body.mass = 800;
  body.angularDrag = 2;
  heli.AddComponent<engine::CircleCollider>().radius = 2.5f;
  return heli.AddComponent<HeliController>();
}

HeliController* HeliController::Flying() {
  for (auto& ref : ActiveList<HeliController>::All())
    if (ref->IsFlying()) return ref.Get();
  return nullptr;
}

bool HeliController::IsFlying() const { return controlCanvas && controlCanvas->activeInHierarchy(); }

void HeliController::Awake() { body_ = gameObject().GetComponent<engine::Rigidbody>(); }
void HeliController::OnEnable() { ActiveList<HeliController>::Add(this); }
void HeliController::OnDisable() { ActiveList<HeliController>::Remove(this); }

void HeliController::FixedUpdate() {
  // Looked up again whenever the reference is empty, so a body added after Awake is still picked
  // up.
  if (!body_) body_ = gameObject().GetComponent<engine::Rigidbody>();
  engine::Rigidbody* rb = body_.Get();
  if (!rb) {
    if (!warnedNoBody_) engine::Log::Warning("HeliController: " + gameObject().name + " has no Rigidbody; it cannot fly");
    warnedNoBody_ = true;
    return;
  }
  // Warns once, then falls through to the parked branch, since IsFlying is false without a canvas.
  if (!controlCanvas && !warnedNoCanvas_) {
    warnedNoCanvas_ = true;
    engine::Log::Warning("HeliController: " + gameObject().name + " has no control canvas; it stays on the ground");
  }
  if (!IsFlying()) {
    // Parked: nothing the world does to it should set it drifting.
    rb->SetVelocity({});
    rb->SetAngularVelocity(0);
    return;
  }
  const float dt = engine::Time::deltaTime();
  const float stick = engine::Input::GetAxis("Vertical");
  const float turn = engine::Input::GetAxis("Horizontal");
  const Vec3 forward = HeadingVector(transform().yaw());
  // Back has its own top speed: with the default 8, a stick of -0.5 asks for -4.
  const float wanted = stick >= 0 ? stick * maxSpeed : stick * maxBackSpeed;
  const Vec3 goal = forward * wanted;
  // Space brakes to a hover at three times the settling rate, whatever the stick says.
  const bool braking = engine::Input::GetKey(engine::Key::Space);
  const float rate = braking ? hoverDamping * 3 : (stick != 0 ? response : hoverDamping);
  // The exponential makes the easing independent of step length and keeps the share below 1, so it
  // cannot overshoot. At the default response of 2.5 and a 0.02 s step, about 4.9% of the gap
  // closes.
  const float k = 1 - std::exp(-rate * dt);
  Vec3 v = Flat(rb->velocity());
  v = v + ((braking ? Vec3{} : goal) - v) * k;
  // Easing only nears zero, so the last crawl is cut off to reach a true hover.
  if (stick == 0 && Length2(v) < 0.05f) v = {};
  rb->SetVelocity(v);
  rb->SetAngularVelocity(turn * turnRate);
}

}  // namespace kits
