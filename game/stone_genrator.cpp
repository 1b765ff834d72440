#include "game/stone_genrator.h"

#include <string>

#include "engine/app/log.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"

namespace rescue {

void StoneGenrator::Update() {
  timer += engine::Time::deltaTime();
  if (timer < stoneGenratTiming) return;
  timer = 0;
  Generate();
}

void StoneGenrator::Generate() {
  // A missing recipe or spawn point, or an interval that would make a stone every frame, is a
  // set-up fault: say so once and make nothing rather than flood the scene.
  const char* fault = !stone ? "no stone recipe" : !stonePosition ? "no stonePosition"
                      : stoneGenratTiming <= 0 ? "a stoneGenratTiming that is not positive" : nullptr;
  if (fault) {
    if (!warned_) engine::Log::Warning("StoneGenrator: " + gameObject().Path() + " has " + fault + "; no stones");
    warned_ = true;
    return;
  }
  const engine::Transform& at = stonePosition->transform;
  engine::GameObject& copy = MakeCopy(stone, at.position(), at.eulerAngles());
  if (auto* body = copy.GetComponent<engine::Rigidbody>()) {
    body->SetVelocity(kStoneVelocity);
  } else if (!warned_) {
    warned_ = true;
    engine::Log::Warning("StoneGenrator: the stone recipe of " + gameObject().Path() + " makes no Rigidbody; stones stay put");
  }
}

}  // namespace rescue
