#include "menus/blink_effect.h"

#include "engine/app/log.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"

namespace rescue {

void blinkEffect::Start() { StartRoutine(StartBlinking()); }

engine::Routine blinkEffect::StartBlinking() {
  img = gameObject().GetComponent<engine::Image>();
  nextToggle_ = engine::Time::time() + delay;
  co_await engine::Seconds(delay);
  if (!img) {
    engine::Log::Warning("blinkEffect: " + gameObject().Path() + " has no image to blink");
    co_return;
  }
  co_await Blink();
}

engine::Routine blinkEffect::Blink() {
  // The toggles keep to their times (delay, delay + time, ...) instead of drifting by the part of
  // a frame that each wait overshoots. Every wait resumes on a later frame, so even a `time` of 0
  // toggles once per frame, never in a tight loop.
  while (engine::Image* image = img.Get()) {
    image->SetEnabled(!image->enabled());
    nextToggle_ += time;
    co_await engine::Seconds(nextToggle_ - engine::Time::time());
  }
}

}  // namespace rescue
