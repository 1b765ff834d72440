#pragma once
// Runs a scenario script against the running engine: one command per line, each one of the
// table in app/scenario_commands.cpp. The first expectation that fails ends the run with
// "FILE:LINE: expected ..., got ..."; unknown commands and malformed lines fail the same way.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/scenario_hooks.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"

namespace rescue::app {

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

  engine::Engine& engine_;
  std::shared_ptr<engine::MemoryLogSink> log_;
  ScenarioHooks hooks_;
  double frameSeconds_;
};

}  // namespace rescue::app
