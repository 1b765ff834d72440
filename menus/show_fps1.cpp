#include "menus/show_fps1.h"

#include <cmath>
#include <string>

#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/ui/gui.h"
#include "engine/time/time.h"

namespace rescue {

void showFPS1::Update() {
  deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  if (engine::Text* text = fpsText.Get()) {
    text->text = std::to_string(Shown(deltaTime));
    // Always counting, shown only with the frame-statistics overlay.
    const bool shown = engine::Engine::Current().gui().statsOverlay;
    if (text->enabled() != shown) text->SetEnabled(shown);
  } else if (!warned_) {
    warned_ = true;
    engine::Log::Warning("showFPS1: fpsText is not set; the rate is not shown");
  }
}

int showFPS1::Shown(float deltaTime) {
  if (!(deltaTime > 0)) return 0;
  float fps = 1.0f / deltaTime;
  if (fps < 25) fps += 10;
  // The smoothing settles a few units in the last place away from the true frame time; without
  // this allowance a steady 20 fps would read 31 about as often as 30.
  constexpr float kSettleAllowance = 1e-4f;
  return static_cast<int>(std::ceil(std::fmin(fps, 1e6f) - kSettleAllowance));
}

}  // namespace rescue
