/*
 * Switches its own object off once more than timeMax seconds have added up; each enabling starts
 * the count again from zero.
 */
#include "wallet/script_to_close.h"

#include "engine/core/game_object.h"
#include "engine/time/time.h"

namespace rescue {

void scriptToClose::OnEnable() {
  engine::Time::SetTimeScale(1);
  currentTime = 0;
}

void scriptToClose::Update() {
  currentTime += engine::Time::deltaTime();
  if (currentTime > timeMax) closeFunction();
}

void scriptToClose::closeFunction() { gameObject().SetActive(false); }

}  // namespace rescue
