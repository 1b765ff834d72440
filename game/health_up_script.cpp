#include "game/health_up_script.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/sound_controller.h"
#include "game/state/shared_names.h"

namespace rescue {

void HealthUp_Script::Start() { soundController = SoundController::Find(); }

void HealthUp_Script::OnCollisionEnter(engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other) return;
  auto& engine = engine::Engine::Current();
  if (other->CompareTag(names::kTagHealth)) engine.Destroy(other);
  if (other->CompareTag(names::kTagPikSword)) {
    if (auto* box = other->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    engine.Destroy(other);
  }
}

// The character has no voice yet: the hooks only check that there is a sound player.
void HealthUp_Script::OnPlayerDeathSound() {
  if (!soundController) return;
}

void HealthUp_Script::OnPlayerPunchRcvSound() {
  if (!soundController) return;
}

}  // namespace rescue
