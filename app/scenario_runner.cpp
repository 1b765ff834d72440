#include "app/scenario_runner.h"

#include <istream>
#include <ostream>

#include "app/run_limits.h"
#include "app/scenario_command.h"
#include "app/scenario_words.h"
#include "engine/app/control_characters.h"

namespace rescue::app {

namespace {

using engine::ShowControlCharacters;

// One line without its '\n', read up to kMaxLineBytes; a file with no line ends (/dev/zero) must
// not be read into memory whole. False at the end of the input.
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::istream::int_type c;
  while ((c = in.get()) != std::istream::traits_type::eof()) {
    if (c == '\n') return true;
    if (line.size() >= kMaxLineBytes) {
      tooLong = true;
      return true;
    }
    line += static_cast<char>(c);
  }
  return !line.empty();
}

}  // namespace

ScenarioRunner::ScenarioRunner(engine::Engine& engine, std::shared_ptr<engine::MemoryLogSink> log,
                               ScenarioHooks hooks, double frameSeconds)
    : engine_(engine), log_(std::move(log)), hooks_(std::move(hooks)), frameSeconds_(frameSeconds) {}

int ScenarioRunner::Run(const std::string& fileName, std::istream& script, std::ostream& out) {
  std::string line;
  long long lineNo = 0;
  long long commands = 0;
  bool tooLong = false;
  while (ReadLine(script, line, tooLong)) {
    ++lineNo;
    if (tooLong) {
      out << ShowControlCharacters(fileName) << ":" << lineNo << ": expected a line of at most " << kMaxLineBytes
          << " bytes, got a longer one" << std::endl;
      return 1;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string rest;
    const std::string command = NextWord(line.substr(first), rest);
    ++commands;
    if (auto failure = Execute(command, rest)) {
      out << ShowControlCharacters(fileName) << ":" << lineNo << ": " << ShowControlCharacters(failure->message)
          << std::endl;
      return 1;
    }
  }
  // A read that failed (a disk error, a folder) is no end of the script: what follows was never seen.
  if (script.bad()) {
    out << ShowControlCharacters(fileName) << ":" << lineNo + 1 << ": expected a line, got a read error" << std::endl;
    return 2;
  }
  out << fileName << ": " << commands << " commands, every expectation holds" << std::endl;
  return 0;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::Execute(const std::string& command, const std::string& rest) {
  const ScenarioCommand* known = FindScenarioCommand(command);
  if (!known) return Failure{"expected a command, got " + Quote(command)};
  if (ScenarioVerdict failure = known->run(ScenarioStep{*known, rest, engine_, *log_, hooks_, frameSeconds_})) {
    return Failure{*failure};
  }
  return std::nullopt;
}

}  // namespace rescue::app
