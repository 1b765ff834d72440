#pragma once
// The handlers of the scenario expectations: stored settings, the selection, the scene, the time
// scale, objects on a path, the log and the analytics events. Listed in app/scenario_commands.cpp.
#include "app/scenario_command.h"

namespace rescue::app::commands {

ScenarioVerdict ExpectPref(const ScenarioStep& step);
ScenarioVerdict ExpectMode(const ScenarioStep& step);
ScenarioVerdict ExpectLevel(const ScenarioStep& step);
ScenarioVerdict ExpectScene(const ScenarioStep& step);
ScenarioVerdict ExpectTimescale(const ScenarioStep& step);
ScenarioVerdict ExpectActive(const ScenarioStep& step);
ScenarioVerdict ExpectText(const ScenarioStep& step);
ScenarioVerdict ExpectImage(const ScenarioStep& step);
ScenarioVerdict ExpectInteractable(const ScenarioStep& step);
ScenarioVerdict ExpectLog(const ScenarioStep& step);
ScenarioVerdict ExpectNoLog(const ScenarioStep& step);
ScenarioVerdict ExpectEvent(const ScenarioStep& step);

}  // namespace rescue::app::commands
