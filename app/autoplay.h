#pragma once
// `rescue --headless --autoplay [--mode M] [--level N]`: one mission played by the autopilot on
// the virtual clock, with the engine log as it goes and a result line at the end.
#include "app/options.h"

namespace engine {
class Engine;
}

namespace rescue::app {

// 0 when the mission was completed, 1 when it ended in game over or did not end within a
// generous bound, 2 for a mode or level that does not exist.
int RunAutoplay(engine::Engine& engine, const Options& options);

}  // namespace rescue::app
