#include "menus/blink_effect.h"

namespace rescue {

void blinkEffect::Start() {}
engine::Routine blinkEffect::StartBlinking() { co_return; }
engine::Routine blinkEffect::Blink() { co_return; }

}  // namespace rescue
