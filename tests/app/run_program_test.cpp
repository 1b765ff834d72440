// The program as a hostile user would try it: extreme numbers on the command line and in the
// stored settings, no display, and what a scenario run leaves behind.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/data_folder.h"
#include "tests/support/shell_command.h"

namespace {

using rescue::testing::CommandOutput;
using rescue::testing::RunCommand;

namespace fs = std::filesystem;

struct Result {
  int exitCode;
  std::string out;  // stdout and stderr together
};

// Offline always, so that nothing leaves this machine; `env` goes before the command.
Result Rescue(const std::string& args, const std::string& env = "") {
  const std::string command = env + " " + RESCUE_BINARY + " --offline " + args + " 2>&1";
  const CommandOutput output = RunCommand(command);
  return Result{output.exitCode, output.out};
}

// A folder of the test's own, removed afterwards.
class RunProgramTest : public ::testing::Test {
 protected:
  ~RunProgramTest() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name) << text;
    return (folder / name).string();
  }
  // Stores `value` under `key` in the settings file of `dataDir`, as a hand edit would.
  static void StoreDirectly(const fs::path& dataDir, const std::string& key, long long value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "settings.sqlite3").c_str(), &db), SQLITE_OK);
    const std::string sql = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                            "WITHOUT ROWID; INSERT OR REPLACE INTO prefs VALUES('" + key + "', " +
                            std::to_string(value) + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  fs::path folder = engine::MakeTemporaryDataFolder();
};

TEST_F(RunProgramTest, LengthsThatWouldNeverEndAreRefusedWithExitTwo) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--headless --frame-time 1e-300", "--frame-time must lie between 0.0001 and 1 seconds, not 1e-300"},
      {"--headless --seconds 1e7", "--seconds must lie between 0 and 86400 seconds, not 1e7"},
      {"--headless --http-timeout 1e9", "--http-timeout must lie between 0 and 300 seconds, not 1e9"},
      {"--headless --seconds 86400 --frame-time 0.001", "would take more than 10000000 frames"},
  };
  for (const Case& c : cases) {
    const Result r = Rescue(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

TEST_F(RunProgramTest, ScenarioLengthsThatWouldNeverEndFailAtTheirLine) {
  struct Case {
    const char* line;
  } cases[] = {{"frames 1000000000"}, {"seconds 1e308"}, {"until-active MainMenu 1e300"}};
  for (const Case& c : cases) {
    const std::string script = Write("long.scn", std::string("frames 1\n") + c.line + "\n");
    const Result r = Rescue("--headless --script " + script);
    EXPECT_EQ(r.exitCode, 1) << c.line;
    EXPECT_NE(r.out.find(script + ":2: expected "), std::string::npos) << r.out;
  }
}

TEST_F(RunProgramTest, AScenarioWithoutLineEndsFailsAtOnce) {
  const Result r = Rescue("--headless --script /dev/zero");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("/dev/zero:1: expected a line of at most 65536 bytes, got a longer one"), std::string::npos)
      << r.out;
}

// Level numbers at the ends of the 32-bit range, given on the command line, by a scenario or
// stored by a hand edit, start a real level; the next start is as good as the first.
TEST_F(RunProgramTest, LevelsAtTheEndsOfTheRangeStartARealLevelEveryTime) {
  const fs::path data = folder / "data";
  fs::create_directories(data);
  const std::string dir = " --data-dir " + data.string();
  for (const char* level : {"-2147483648", "2147483647"}) {
    for (const char* mode : {"0", "1", "-2147483648", "2147483647"}) {
      const Result r = Rescue(std::string("--headless --seconds 0.5 --mode ") + mode + " --level " + level + dir);
      EXPECT_EQ(r.exitCode, 0) << mode << " " << level << "\n" << r.out;
      EXPECT_EQ(r.out.find("runtime error"), std::string::npos) << r.out;
    }
  }
  StoreDirectly(data, "LevelNo", -2147483648LL);
  StoreDirectly(data, "TotalLevelsUnlock", 2147483647LL);
  const std::string script = Write("extreme.scn",
                                   "set-level -2147483648\n"
                                   "scene Env\n"
                                   "click ObjectiveWait_Off\n"
                                   "frames 2\n"
                                   "expect-level 1\n"
                                   "expect-pref LevelNo 1\n"
                                   "set-level 2147483647\n"
                                   "set-mode 0\n"
                                   "scene Env\n"
                                   "click ObjectiveWait_Off\n"
                                   "frames 2\n"
                                   "expect-level 15\n"
                                   "expect-pref LevelNo 15\n");
  for (int run = 0; run < 2; ++run) {
    const Result r = Rescue("--headless --script " + script + dir);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("runtime error"), std::string::npos) << r.out;
    StoreDirectly(data, "LevelNo", run == 0 ? 2147483647LL : -2147483648LL);
  }
}

TEST_F(RunProgramTest, WithoutADisplayTheWindowRunSaysSoAndRunsHeadless) {
  const Result r = Rescue("--seconds 0.5 --data-dir " + (folder / "data").string(),
                       "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless for 0.5 s"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Headless run ended after 31 frames"), std::string::npos) << r.out;
}

// Files and folders named on the command line that cannot serve: each run says which and why,
// exits as the table says (2: the run cannot start, 1: it ran and failed), and leaves nothing in
// the folder it was started in. A failed screenshot fails even a run whose expectations held.
TEST_F(RunProgramTest, PathsThatCannotServeFailWithTheReason) {
  const fs::path work = folder / "work";
  const fs::path shots = folder / "shots";
  fs::create_directories(work);
  fs::create_directories(shots);
  const std::string pass = Write("pass.scn", "set-pref TotalStars 5\nexpect-pref TotalStars 5\n");
  struct Case {
    std::string args;
    int exitCode;
    std::string says;
  } cases[] = {
      {"--headless --script " + shots.string(), 2, "rescue: cannot read the scenario " + shots.string() + ": it is a folder"},
      {"--headless --script " + (folder / "missing.scn").string(), 2,
       "rescue: cannot read the scenario " + (folder / "missing.scn").string() + ": No such file or directory"},
      {"--headless --seconds 0.1 --data-dir ''", 2, "rescue: --data-dir needs a value"},
      {"--headless --seconds 0.1 --screenshot ''", 2, "rescue: --screenshot needs a value"},
      {"--headless --seconds 0.1 --screenshot " + shots.string(), 1,
       "rescue: cannot write the screenshot " + shots.string() + ": Is a directory"},
      {"--headless --seconds 0.1 --screenshot " + (shots / "missing" / "end.png").string(), 1,
       "rescue: cannot write the screenshot " + (shots / "missing" / "end.png").string() + ": No such file or directory"},
      {"--headless --seconds 0.1 --screenshot /dev/full", 1, "rescue: cannot write the screenshot /dev/full: No space left on device"},
      {"--headless --script " + pass + " --screenshot /dev/full", 1,
       "rescue: cannot write the screenshot /dev/full: No space left on device"},
      {"--headless --autoplay --level 1 --screenshot " + shots.string(), 1,
       "rescue: cannot write the screenshot " + shots.string() + ": Is a directory"},
      // what works, beside what does not
      {"--headless --script " + pass + " --screenshot " + (shots / "end.png").string(), 0,
       "Screenshot written to " + (shots / "end.png").string()},
      {"--headless --seconds 0.1 --screenshot " + (shots / "end.bmp").string(), 0,
       "Screenshot written to " + (shots / "end.bmp").string()},
  };
  // Runs that name no data folder use the user's; a home of the test's own keeps them from
  // meeting a game the user has open.
  const fs::path home = folder / "home";
  fs::create_directories(home);
  const std::string env = "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "data").string() + " ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandOutput output =
        RunCommand("cd " + work.string() + " && " + env + RESCUE_BINARY + " --offline " + c.args + " 2>&1");
    EXPECT_EQ(output.exitCode, c.exitCode) << output.out;
    EXPECT_NE(output.out.find(c.says), std::string::npos) << output.out;
    EXPECT_TRUE(fs::is_empty(work)) << fs::directory_iterator(work)->path();
  }
  EXPECT_GT(fs::file_size(shots / "end.png"), 0u);
  EXPECT_GT(fs::file_size(shots / "end.bmp"), 0u);
}

TEST_F(RunProgramTest, AScenarioRunWithoutADataFolderLeavesNothingBehind) {
  const fs::path temp = folder / "tmp";
  fs::create_directories(temp);
  const std::string pass = Write("pass.scn", "set-pref TotalStars 5\nexpect-event no_such_event 0\n");
  const std::string fail = Write("fail.scn", "set-pref TotalStars 5\nexpect-pref TotalStars 6\n");
  const std::string env = "TMPDIR=" + temp.string();
  EXPECT_EQ(Rescue("--headless --script " + pass, env).exitCode, 0);
  EXPECT_EQ(Rescue("--headless --script " + fail, env).exitCode, 1);
  EXPECT_EQ(Rescue("--headless --script " + (folder / "missing.scn").string(), env).exitCode, 2);
  EXPECT_TRUE(fs::is_empty(temp)) << fs::directory_iterator(temp)->path();
}

}  // namespace
