#pragma once
// The scenario commands as one table (app/scenario_commands.cpp): each command's name, the forms
// of its arguments with their line in docs/scenarios.md, and the handler that runs it. The runner
// looks the first word of a line up here; a test holds docs/scenarios.md to what the table says.
// Adding a command is adding its entry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario_hooks.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"

namespace rescue::app {

struct ScenarioCommand;

// One line being run: what follows its command, and the game it runs against. Made by the runner
// for the one call of the command's handler.
struct ScenarioStep {
  const ScenarioCommand& command;
  const std::string& rest;  // the line after the command and one blank, verbatim
  engine::Engine& engine;
  engine::MemoryLogSink& log;
  const ScenarioHooks& hooks;
  double frameSeconds;

  void Frame() const { engine.Step(frameSeconds); }
  // "expected key KEY down|up, got 'key Tab down'": the line does not fit the command's forms.
  std::string Malformed() const;
};

// The failure of a line, "expected ..., got ...", or nothing when it did what it says.
using ScenarioVerdict = std::optional<std::string>;

// One way of writing a command: its arguments after the name ("PATH yes|no", "" for none) and
// what it does, as docs/scenarios.md says it. A word with `|` is one of its alternatives.
struct ScenarioForm {
  std::string_view arguments;
  std::string_view meaning;
};

// Which table of docs/scenarios.md lists a command.
enum class ScenarioCommandGroup { Game, Ads };

struct ScenarioCommand {
  std::string_view name;  // the first word of the line
  std::vector<ScenarioForm> forms;
  ScenarioCommandGroup group;
  ScenarioVerdict (*run)(const ScenarioStep& step);
};

// Every command, in the order docs/scenarios.md lists them.
const std::vector<ScenarioCommand>& ScenarioCommands();
// The command named `name`, or nullptr.
const ScenarioCommand* FindScenarioCommand(std::string_view name);
// The command's forms as malformed lines name them: "ads NETWORK fill yes|no, ads NETWORK end
// finish|skip|fail or ads close".
std::string ScenarioUsage(const ScenarioCommand& command);
// The markdown table of `group`'s commands in docs/scenarios.md, a row per form, each
// alternative of a form written out: "| `expect-active PATH yes` / `expect-active PATH no` | ... |".
std::string ScenarioCommandTable(ScenarioCommandGroup group);

}  // namespace rescue::app
