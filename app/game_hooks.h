#pragma once
// Wires the scenario runner to the game's shared selection state, the analytics record and the
// autopilot.
#include "app/scenario_runner.h"

namespace rescue::app {
ScenarioHooks MakeGameHooks(engine::Engine& engine);
}
