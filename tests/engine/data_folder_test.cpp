/*
 * Checks how ResolveDataFolder chooses and creates a data folder, and that MakeTemporaryDataFolder
 * hands out new, empty ones. Each test sets XDG_DATA_HOME and HOME as needed, calls the resolver,
 * then compares the returned path, the folders on disk and the number of Error lines caught by a
 * memory log sink. The environment belongs to the whole process, so the fixture saves both
 * variables before a test and restores them after it.
 */
#include "engine/app/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An unset variable gives nullopt and an empty one gives an empty string, so TearDown can restore
// either state exactly. The value is copied because a later setenv may invalidate the pointer.
std::optional<std::string> GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnv(const char* name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

// Points XDG_DATA_HOME and HOME into a scratch folder and puts them back afterwards.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::AddSink(log_); }
  // The error_code overload keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    SetEnv("XDG_DATA_HOME", savedXdg_);
    SetEnv("HOME", savedHome_);
    Log::RemoveSink(log_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  int Errors() const {
    int n = 0;
    for (const auto& line : log_->Lines()) n += line.level == LogLevel::Error;
    return n;
  }

  // Members are initialised before SetUp and the test body run, so these hold the values from
  // before any change.
  const std::optional<std::string> savedXdg_ = GetEnv("XDG_DATA_HOME");
  const std::optional<std::string> savedHome_ = GetEnv("HOME");
  const fs::path root_ = MakeTemporaryDataFolder();
  std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(DataFolderTest, ResolvesFromOverrideThenXdgThenHome) {
  const std::string xdg = (root_ / "xdg").string();
  const std::string home = (root_ / "home").string();
  struct Case {
    const char* name;
    std::optional<std::string> xdgValue;
    std::optional<std::string> homeValue;
    std::string identifier;
    std::optional<fs::path> overrideDir;
    fs::path expected;
    int errors;
  };
  // A bad identifier costs one Error line and is replaced by a fixed name under the same base:
  // "../escape" ends in xdg/com.example.rescue. An unusable XDG_DATA_HOME is no error and just
  // passes the choice on to HOME.
  const Case cases[] = {
      {"override wins", xdg, home, "com.test.game", root_ / "given" / "dir", root_ / "given" / "dir", 0},
      {"override ignores the identifier", xdg, home, "../x", root_ / "given", root_ / "given", 0},
      {"xdg", xdg, home, "com.test.game", std::nullopt, root_ / "xdg" / "com.test.game", 0},
      {"xdg with a trailing slash", xdg + "/", home, "com.test.game", std::nullopt, root_ / "xdg" / "com.test.game", 0},
      {"relative xdg is ignored", std::string("relative/xdg"), home, "com.test.game", std::nullopt,
       root_ / "home" / ".local" / "share" / "com.test.game", 0},
      {"empty xdg is ignored", std::string(), home, "com.test.game", std::nullopt,
       root_ / "home" / ".local" / "share" / "com.test.game", 0},
      {"no xdg", std::nullopt, home, "com.test.game", std::nullopt,
       root_ / "home" / ".local" / "share" / "com.test.game", 0},
      {"parent step", xdg, home, "../escape", std::nullopt, root_ / "xdg" / "com.example.rescue", 1},
      {"just dots", xdg, home, "..", std::nullopt, root_ / "xdg" / "com.example.rescue", 1},
      {"dots inside", xdg, home, "com..rescue", std::nullopt, root_ / "xdg" / "com.example.rescue", 1},
      {"slash", xdg, home, "com/rescue", std::nullopt, root_ / "xdg" / "com.example.rescue", 1},
      {"absolute", xdg, home, "/etc", std::nullopt, root_ / "xdg" / "com.example.rescue", 1},
      {"hidden", xdg, home, ".rescue", std::nullopt, root_ / "xdg" / "com.example.rescue", 1},
      {"empty", xdg, home, "", std::nullopt, root_ / "xdg" / "com.example.rescue", 1},
      {"bad identifier under home", std::nullopt, home, "../../etc", std::nullopt,
       root_ / "home" / ".local" / "share" / "com.example.rescue", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Restarts the error count for this case; otherwise the second bad identifier would count 2
    // where its row expects 1.
    log_->Mark();
    SetEnv("XDG_DATA_HOME", c.xdgValue);
    SetEnv("HOME", c.homeValue);
    const fs::path folder = ResolveDataFolder(c.identifier, c.overrideDir);
    EXPECT_EQ(folder, c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
    EXPECT_EQ(Errors(), c.errors);
  }
  // These are the folders that plain joining would have made: xdg/../escape is root_/escape, and
  // "com/rescue" would create xdg/com.
  EXPECT_FALSE(fs::exists(root_ / "escape"));
  EXPECT_FALSE(fs::exists(root_ / "xdg" / "com"));
}

TEST_F(DataFolderTest, WithoutXdgOrHomeATemporaryFolderIsUsed) {
  SetEnv("XDG_DATA_HOME", std::nullopt);
  // A relative HOME counts as no home at all, which leaves only the temporary folder.
  SetEnv("HOME", std::string("not/absolute"));
  const fs::path folder = ResolveDataFolder("com.test.game", std::nullopt);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(folder.parent_path(), fs::temp_directory_path());
  EXPECT_EQ(Errors(), 1);
  // This folder lies outside root_, so TearDown would not remove it.
  std::error_code ec;
  fs::remove_all(folder, ec);
}

TEST_F(DataFolderTest, AFolderThatCannotBeCreatedIsLoggedAndReturned) {
  // A plain file in the parent's place makes creating the folder fail even for a user whom
  // permissions do not stop.
  const fs::path blocker = root_ / "blocker";
  { std::ofstream(blocker) << "a file"; }
  SetEnv("XDG_DATA_HOME", blocker.string());
  EXPECT_EQ(ResolveDataFolder("com.test.game", std::nullopt), blocker / "com.test.game");
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(log_->Contains((blocker / "com.test.game").string()));

  // An override fails the same way. There is no Mark between the two calls, so the count goes on
  // to 2.
  EXPECT_EQ(ResolveDataFolder("x", blocker / "sub"), blocker / "sub");
  EXPECT_EQ(Errors(), 2);
}

TEST_F(DataFolderTest, TemporaryFoldersAreFreshAndDistinct) {
  const fs::path a = MakeTemporaryDataFolder();
  const fs::path b = MakeTemporaryDataFolder();
  EXPECT_NE(a, b);
  for (const auto& folder : {a, b}) {
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(folder.parent_path(), fs::temp_directory_path());
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
}

}  // namespace
}  // namespace engine
