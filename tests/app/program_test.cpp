// The program as a black box: exit codes and the verdict line of a scenario run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/data_folder.h"
#include "tests/support/shell_command.h"

namespace {

using rescue::testing::CommandOutput;
using rescue::testing::RunCommand;

// `out` holds standard output alone, because the command sends stderr to /dev/null.
struct Result {
  int exitCode;
  std::string out;
};

// Offline unless the test names a configuration server of its own: no test reaches beyond
// this machine.
Result RunProgram(const std::string& args) {
  const bool ownServer = args.find("--config-host") != std::string::npos;
  // The shell splits `args` into words, so paths inside it must hold no spaces.
  const std::string command = std::string(RESCUE_BINARY) + (ownServer ? " " : " --offline ") + args + " 2>/dev/null";
  const CommandOutput output = RunCommand(command);
  return Result{output.exitCode, output.out};
}

// Each call makes a folder of its own, so two scripts in one test can share the name s.scn. The
// unnamed stream closes at the end of its statement, which puts the text on disk before the
// program reads it.
std::string WriteScript(const std::string& text) {
  const auto path = engine::MakeTemporaryDataFolder() / "s.scn";
  std::ofstream(path) << text;
  return path.string();
}

TEST(ProgramTest, ScenarioVerdictsAndExitCodes) {
  const std::string good = WriteScript("set-pref TotalStars 7\nexpect-pref TotalStars 7\n");
  auto ok = RunProgram("--headless --script " + good);
  EXPECT_EQ(ok.exitCode, 0) << ok.out;

  const std::string bad = WriteScript("frames 1\n\nexpect-pref TotalStars 9\n");
  auto failed = RunProgram("--headless --script " + bad);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.out, bad + ":3: expected pref TotalStars 9, got absent\n");
}

// The two runs are separate processes, so LevelNo can reach the second only through the data
// folder.
TEST(ProgramTest, DataDirKeepsStoredSettingsBetweenRuns) {
  const auto dir = engine::MakeTemporaryDataFolder();
  const std::string write = WriteScript("set-pref LevelNo 4\n");
  const std::string read = WriteScript("expect-pref LevelNo 4\n");
  EXPECT_EQ(RunProgram("--headless --script " + write + " --data-dir " + dir.string()).exitCode, 0);
  EXPECT_EQ(RunProgram("--headless --script " + read + " --data-dir " + dir.string()).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "settings.sqlite3"));
  // Here LevelNo is absent, so the expectation fails with 1.
  EXPECT_EQ(RunProgram("--headless --script " + read).exitCode, 1) << "a run without --data-dir starts fresh";
}

// Exit code 2 means the run could not start, which includes a scenario file that does not exist; 1
// is kept for a scenario that ran and failed.
TEST(ProgramTest, CommandLineErrors) {
  EXPECT_EQ(RunProgram("--help").exitCode, 0);
  EXPECT_EQ(RunProgram("--no-such-option").exitCode, 2);
  EXPECT_EQ(RunProgram("--headless --script /nonexistent/file.scn").exitCode, 2);
}

}  // namespace
