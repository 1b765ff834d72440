// One game per data folder: a second run on a folder that a running game holds says so and does
// not start, a run on another folder is not held up, and a killed game leaves no lock behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/data_folder.h"
#include "tests/support/shell_command.h"

namespace {

namespace fs = std::filesystem;
using rescue::testing::RunCommand;

// A game left running headless on `dataDir` until it is killed. The constructor returns once
// the game has written its first log line, which it does only after taking the folder's lock.
class RunningGame {
 public:
  explicit RunningGame(const fs::path& dataDir) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    std::vector<std::string> args{RESCUE_BINARY, "--headless", "--offline", "--seconds", "86400",
                                  "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      ::dup2(fds[1], 2);
      ::close(fds[0]);
      ::close(fds[1]);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
    char c = 0;
    while (::read(out_, &c, 1) == 1 && c != '\n') {
    }
  }
  ~RunningGame() {
    Kill();
    if (out_ >= 0) ::close(out_);
  }
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  bool started() const { return pid_ > 0; }
  // SIGKILL: no clean-up of any kind runs in the game.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

class DataFolderLockTest : public ::testing::Test {
 protected:
  ~DataFolderLockTest() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  rescue::testing::CommandOutput Rescue(const std::string& args, const fs::path& dataDir) const {
    return RunCommand(std::string(RESCUE_BINARY) + " --headless --offline " + args + " --data-dir " +
                      dataDir.string() + " 2>&1");
  }

  fs::path folder = engine::MakeTemporaryDataFolder();
};

TEST_F(DataFolderLockTest, ASecondGameOnAHeldFolderSaysSoAndDoesNotStart) {
  const fs::path held = folder / "held";
  const fs::path other = folder / "other";
  RunningGame first(held);
  ASSERT_TRUE(first.started());

  const std::string says = "Another Rescue is running with this data folder: " + held.string();
  for (const char* args : {"--seconds 0.5", "--autoplay --mode 0 --level 1", "--script /dev/null"}) {
    SCOPED_TRACE(args);
    const auto second = Rescue(args, held);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.out.find(says), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find("Headless run ended"), std::string::npos) << "it ran all the same";
  }

  const auto elsewhere = Rescue("--seconds 0.5", other);
  EXPECT_EQ(elsewhere.exitCode, 0) << "another folder is held up: " << elsewhere.out;

  first.Kill();
  const auto after = Rescue("--seconds 0.5", held);
  EXPECT_EQ(after.exitCode, 0) << "the killed game left its lock behind: " << after.out;
  EXPECT_NE(after.out.find("Headless run ended"), std::string::npos) << after.out;
}

// The lock file's place is checked like the settings file's: a link or a FIFO there is moved
// aside, never followed or opened, and the game starts.
TEST_F(DataFolderLockTest, WhatStandsInTheLockFilesPlaceIsMovedAsideAndTheGameStarts) {
  const fs::path victim = folder / "victim.txt";
  std::ofstream(victim) << "keep me";
  struct Case {
    const char* name;
    bool (*make)(const fs::path& at, const fs::path& victim);
    const char* says;
  } cases[] = {
      {"symlink", [](const fs::path& at, const fs::path& victim) {
         std::error_code ec;
         fs::create_symlink(victim, at, ec);
         return !ec;
       }, "is a symbolic link (to "},
      {"FIFO", [](const fs::path& at, const fs::path&) { return ::mkfifo(at.c_str(), 0600) == 0; },
       "is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = folder / c.name;
    fs::create_directories(data);
    const fs::path lock = data / "rescue.lock";
    ASSERT_TRUE(c.make(lock, victim));
    const auto run = Rescue("--seconds 0.5", data);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("Data folder: " + lock.string() + " " + c.says), std::string::npos) << run.out;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
    EXPECT_EQ(rescue::testing::FileText(victim), "keep me");
  }
}

}  // namespace
