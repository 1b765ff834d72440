/*
 * Each fixed step turns the two input axes into a velocity and a yaw rate on the Rigidbody. Awake
 * looks the body up and FixedUpdate looks again while it holds none, warning once if there is
 * still none. OnEnable and OnDisable keep the active list that Active() reads.
 */
#include "kits/walker/player_walker.h"

#include <algorithm>
#include <cmath>

#include "engine/app/log.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/input/input.h"
#include "kits/common/active_list.h"
#include "kits/common/ground_math.h"
#include "kits/layers.h"

namespace kits {

PlayerWalker& PlayerWalker::AddTo(engine::GameObject& player) {
  player.layer = layers::Player;
  auto& body = player.AddComponent<engine::Rigidbody>();
  body.mass = 70;
  player.AddComponent<engine::CircleCollider>().radius = 0.4f;
  // Added last, so the body already exists when the walker's Awake looks for it.
  return player.AddComponent<PlayerWalker>();
}

engine::Vec2 PlayerWalker::ScreenInputFor(engine::Vec3 worldDirection) const {
  // Turning by -viewYaw undoes the turn FixedUpdate applies to the axes.
  const engine::Vec3 onScreen = Normalized2(engine::RotateYaw(Flat(worldDirection), -viewYaw));
  return {onScreen.x, onScreen.z};
}

PlayerWalker* PlayerWalker::Active() { return ActiveList<PlayerWalker>::First(); }

void PlayerWalker::Awake() { body_ = gameObject().GetComponent<engine::Rigidbody>(); }
void PlayerWalker::OnEnable() { ActiveList<PlayerWalker>::Add(this); }
void PlayerWalker::OnDisable() { ActiveList<PlayerWalker>::Remove(this); }

void PlayerWalker::FixedUpdate() {
  if (!body_) body_ = gameObject().GetComponent<engine::Rigidbody>();
  engine::Rigidbody* rb = body_.Get();
  if (!rb) {
    if (!warnedNoBody_) engine::Log::Warning("PlayerWalker: " + gameObject().name + " has no Rigidbody; it cannot walk");
    warnedNoBody_ = true;
    return;
  }
  const float walk = engine::Input::GetAxis("Vertical");
  const float turn = engine::Input::GetAxis("Horizontal");
  if (screenRelative) {
    const engine::Vec3 pressed = engine::RotateYaw({turn, 0, walk}, viewYaw);
    // Capped so a diagonal (1, 1), length 1.41, walks no faster than one axis.
    const float amount = std::min(1.0f, Length2(pressed));
    if (amount < 0.05f) {
      rb->SetVelocity({});
      rb->SetAngularVelocity(0);
      return;
    }
    const engine::Vec3 direction = Normalized2(pressed);
    rb->SetVelocity(direction * (amount * speed));
    const float dt = std::max(engine::Time::deltaTime(), 1e-4f);
    const float toFace = DeltaAngle(transform().yaw(), YawOf(direction));
    // toFace / dt would close the angle in one step: 90 degrees at 0.02 s asks 4500, held to 720,
    // while 10 degrees asks 500 and lands exactly.
    rb->SetAngularVelocity(std::clamp(toFace / dt, -faceRate, faceRate));
    return;
  }
  const float pace = walk >= 0 ? walk * speed : walk * speed * 0.5f;
  rb->SetVelocity(HeadingVector(transform().yaw()) * pace);
  rb->SetAngularVelocity(turn * turnRate);
}

}  // namespace kits
