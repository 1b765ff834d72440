#include "menus/fps3.h"

#include <cmath>
#include <string>

#include "engine/time/time.h"

namespace rescue {

namespace {
constexpr float kMaxShown = 1e6f;  // a frame shorter than a microsecond is a clock fault, not a rate
}

void fps3::Start() { StartRoutine(Sample()); }

void fps3::OnGUI(engine::Gui& gui) {
  if (!gui.statsOverlay) return;
  // The depth is this meter's own: the labels of other components keep theirs.
  const int depth = gui.depth;
  if (depthSet_) gui.depth = kGuiDepth;
  gui.Label(recc, label, gui1);
  gui.depth = depth;
}

engine::Routine fps3::Sample() {
  depthSet_ = true;
  for (;;) {
    if (engine::Time::timeScale() != 1) {
      label = "Pause";
      co_await engine::Seconds(0.5);
      continue;
    }
    co_await engine::Seconds(0.1);
    const float frame = engine::Time::unscaledDeltaTime();
    count = frame > 0 ? 1.0f / frame : 0.0f;
    // Halves go to the even neighbour.
    label = "FPS :" + std::to_string(static_cast<long long>(std::nearbyint(std::fmin(count, kMaxShown))));
    co_await engine::Seconds(0.5);
  }
}

}  // namespace rescue
