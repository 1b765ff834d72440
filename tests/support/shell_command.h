#pragma once
// Running the program under test (or any command) through the shell, for tests that check it
// from outside: its standard output and its exit status.
#include <filesystem>
#include <string>

namespace rescue::testing {

struct CommandOutput {
  int exitCode = -1;  // -1 when the command could not start or did not exit normally
  std::string out;    // what it wrote to its standard output
};

CommandOutput RunCommand(const std::string& command);

// The whole text of `file`; empty when it cannot be read.
std::string FileText(const std::filesystem::path& file);

}  // namespace rescue::testing
