#include "app/game_hooks.h"

namespace rescue::app {

ScenarioHooks MakeGameHooks(engine::Engine&) { return {}; }

}  // namespace rescue::app
