#include "menus/blink_effect.h"

#include "engine/app/log.h"
#include "engine/core/game_object.h"

namespace rescue {

void blinkEffect::Start() { StartRoutine(StartBlinking()); }

engine::Routine blinkEffect::StartBlinking() {
  img = gameObject().GetComponent<engine::Image>();
  co_await engine::Seconds(delay);
  if (!img) {
    engine::Log::Warning("blinkEffect: " + gameObject().Path() + " has no image to blink");
    co_return;
  }
  co_await Blink();
}

engine::Routine blinkEffect::Blink() {
  // Every wait resumes on a later frame, so even a `time` of 0 toggles once per frame, never in a
  // tight loop.
  while (engine::Image* image = img.Get()) {
    image->SetEnabled(!image->enabled());
    co_await engine::Seconds(time);
  }
}

}  // namespace rescue
