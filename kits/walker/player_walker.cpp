#include "kits/walker/player_walker.h"

#include "engine/app/log.h"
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
  return player.AddComponent<PlayerWalker>();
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
  const float pace = walk >= 0 ? walk * speed : walk * speed * 0.5f;
  rb->SetVelocity(HeadingVector(transform().yaw()) * pace);
  rb->SetAngularVelocity(turn * turnRate);
}

}  // namespace kits
