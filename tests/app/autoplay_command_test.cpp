// The headless autoplay command as a person (or run.sh) calls it: the program itself, on a
// fresh data folder, its result line and its exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/autoplay.h"
#include "app/options.h"
#include "engine/app/data_folder.h"
#include "engine/core/engine.h"
#include "engine/resources/resources.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "kits/autopilot/autopilot.h"
#include "scenes/scene_registry.h"
#include "tests/support/shell_command.h"

namespace rescue::testing {
namespace {

struct CommandRun {
  int status = -1;
  std::string out;
};

class AutoplayCommandTest : public ::testing::Test {
 protected:
  ~AutoplayCommandTest() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  CommandRun Rescue(const std::string& arguments) {
    const std::string command = std::string(RESCUE_BINARY) + " --headless --offline --autoplay --data-dir " + folder.string() +
                                " " + arguments + " 2>&1";
    const CommandOutput output = RunCommand(command);
    CommandRun run;
    run.out = output.out;
    run.status = output.exitCode;
    return run;
  }

  std::filesystem::path folder = engine::MakeTemporaryDataFolder();
};

TEST_F(AutoplayCommandTest, ACompletedMissionPrintsItsResultAndExitsZero) {
  const CommandRun run = Rescue("--mode 0 --level 1");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Autopilot: driving to checkpoint"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Mission complete: mode 0 level 1, 3 stars, "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" s left, 100 cash paid"), std::string::npos) << run.out;
}

// The key driver plays the same mission with the arrows and prints the same line.
TEST_F(AutoplayCommandTest, TheKeyDriverPrintsTheSameResultLine) {
  const CommandRun run = Rescue("--driver keys --mode 1 --level 1");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Autopilot: driving with the keys"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Mission complete: mode 1 level 1, 3 stars, "), std::string::npos) << run.out;
}

// In-process, with a level table whose first level gives three seconds: the autopilot cannot
// even reach the vehicle, the countdown runs out and the command reports the failure.
TEST_F(AutoplayCommandTest, AMissionEndingInGameOverPrintsWhyAndExitsOne) {
  engine::SettingsStore store(folder / "settings.sqlite3");
  engine::Prefs::Bind(&store);
  engine::Resources::Override(
      "Levels", R"({"mode0": [{"countdown": 3, "reward": 10, "playerStart": {"x": -15, "z": -98, "yaw": 0},
                   "vehicle": {"x": -18, "z": -86, "yaw": 0}, "entry": {"x": -15, "z": -86},
                   "checkpoints": [{"x": -20, "z": 40}, {"x": -20, "z": 60}]}], "mode1": []})");
  int status = -1;
  std::string out;
  {
    engine::Engine engine;
    scenes::RegisterGameScenes(engine);
    app::Options options;
    options.headless = options.autoplay = true;
    options.mode = 0;
    options.level = 1;
    ::testing::internal::CaptureStdout();
    status = app::RunAutoplay(engine, options);
    out = ::testing::internal::GetCapturedStdout();
  }
  kits::Autopilot::SetEnabled(false);
  engine::Resources::ClearOverrides();
  engine::Prefs::Bind(nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("Mission failed: mode 0 level 1 (time ran out)"), std::string::npos) << out;
}

TEST_F(AutoplayCommandTest, AModeOrLevelThatDoesNotExistIsRefused) {
  for (const char* arguments : {"--mode 2 --level 1", "--mode 1 --level 6", "--mode 0 --level 0"}) {
    SCOPED_TRACE(arguments);
    const CommandRun run = Rescue(arguments);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_EQ(run.out.find("Mission"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace rescue::testing
