#pragma once
// The handlers of the scenario commands that act on the game: run frames, load a scene, press a
// button or a key, switch the autopilot, change stored settings and the selection, and mark the
// start of a window for the expectations. Listed in app/scenario_commands.cpp.
#include "app/scenario_command.h"

namespace rescue::app::commands {

ScenarioVerdict Scene(const ScenarioStep& step);
ScenarioVerdict Frames(const ScenarioStep& step);
ScenarioVerdict Seconds(const ScenarioStep& step);
ScenarioVerdict UntilActive(const ScenarioStep& step);
ScenarioVerdict Click(const ScenarioStep& step);
ScenarioVerdict Key(const ScenarioStep& step);
ScenarioVerdict Autopilot(const ScenarioStep& step);
ScenarioVerdict SetPref(const ScenarioStep& step);
ScenarioVerdict ClearPref(const ScenarioStep& step);
ScenarioVerdict ClearPrefs(const ScenarioStep& step);
ScenarioVerdict SetMode(const ScenarioStep& step);
ScenarioVerdict SetLevel(const ScenarioStep& step);
ScenarioVerdict Mark(const ScenarioStep& step);

}  // namespace rescue::app::commands
