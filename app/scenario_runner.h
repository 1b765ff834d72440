#pragma once
// Runs a scenario script against the running engine: one command per line, as the table in
// DESIGN.md says. The first expectation that fails ends the run with
// "FILE:LINE: expected ..., got ..."; unknown commands and malformed lines fail the same way.
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/scenario_ad_commands.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"

namespace rescue::app {

// What the runner needs from the game and the package, wired by the app (app/game_hooks.cpp).
struct ScenarioHooks {
  std::function<void(int)> setMode;
  std::function<void(int)> setLevel;
  std::function<int()> mode;
  std::function<int()> level;
  std::function<int(const std::string&)> eventCount;  // forwarded since the last mark
  std::function<void()> markEvents;
  std::function<bool(bool)> autopilot;  // false when there is no autopilot to switch
  AdHooks ads;  // the ad network stand-ins and the native alert
};

class ScenarioRunner {
 public:
  ScenarioRunner(engine::Engine& engine, std::shared_ptr<engine::MemoryLogSink> log, ScenarioHooks hooks,
                 double frameSeconds);

  // Returns 0 when every expectation holds, 1 otherwise, and 2 when the script could not be read
  // to its end (a read error); the failure line goes to `out`.
  int Run(const std::string& fileName, std::istream& script, std::ostream& out);

 private:
  struct Failure {
    std::string message;  // "expected ..., got ..."
  };
  std::optional<Failure> Execute(const std::string& command, const std::string& rest);
  void Frame();

  engine::Engine& engine_;
  std::shared_ptr<engine::MemoryLogSink> log_;
  ScenarioHooks hooks_;
  double frameSeconds_;
};

}  // namespace rescue::app
