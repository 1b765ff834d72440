/*
 * Runs a command through popen and gathers its output piece by piece, and reads whole files as raw
 * bytes.
 */
#include "tests/support/shell_command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace rescue::testing {

CommandOutput RunCommand(const std::string& command) {
  CommandOutput result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) result.out += buffer.data();
  const int raw = pclose(pipe);
  // pclose returns a wait status, not the exit code, so it is unpacked; a shell ended by a signal
  // gives -1.
  result.exitCode = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace rescue::testing
