/*
 * Scales a button along half a sine wave, one step per Update, from the moment Play starts it
 * until its time is up or the component is disabled.
 */
#include "crosspromo/icon_animation.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace kavo {

void IconAnimation::Play(std::string_view clipName) {
  if (clipName != kIconAnim) return;
  playing_ = true;
  elapsed_ = 0;
}

void IconAnimation::Update() {
  if (!playing_) return;
  elapsed_ += engine::Time::deltaTime();
  if (elapsed_ >= duration || duration <= 0) {
    playing_ = false;
    SetScale(1);
    return;
  }
  // Halfway through the default 0.4 s the sine is 1, so the scale peaks at 1.15.
  SetScale(1 + growth * std::sin(3.14159265f * elapsed_ / duration));
}

void IconAnimation::OnDisable() {
  if (!playing_) return;
  playing_ = false;
  SetScale(1);
}

void IconAnimation::SetScale(float s) {
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->scale = {s, s};
}

}  // namespace kavo
