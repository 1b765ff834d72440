#include "engine/settings/stored_change.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <chrono>

#include "engine/app/data_folder.h"
#include "engine/app/log.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"

namespace engine {
namespace {

class StoredChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Bind(nullptr);
    Log::AddSink(log_);
  }
  void TearDown() override {
    Prefs::Bind(nullptr);
    Log::RemoveSink(log_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::vector<std::string> Lines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const LogLine& line : log_->Lines())
      if (line.level == level) lines.push_back(line.text);
    return lines;
  }

  std::filesystem::path folder_ = MakeTemporaryDataFolder();
  std::filesystem::path file_ = folder_ / "settings.sqlite3";
  std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

std::optional<int32_t> Read(SettingsStore& store, const char* key) {
  return store.HasKey(key) ? std::optional<int32_t>(store.GetInt(key)) : std::nullopt;
}

// A purchase (the item, then its price) in a process killed at the worst moments: half-way
// through the group nothing of it is kept; once the group has ended all of it is.
TEST_F(StoredChangeTest, AProcessKilledInsideAGroupKeepsNoneOfItsWritesAndAfterItAll) {
  struct Case {
    const char* name;
    int writesBeforeKill;  // of the two
    bool endBeforeKill;
    std::optional<int32_t> vehicle, cash;
  } cases[] = {
      {"after the first write", 1, false, std::nullopt, 2400},
      {"after both writes, before the end", 2, false, std::nullopt, 2400},
      {"after the end", 2, true, 1, 900},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    {
      SettingsStore store(file_);
      store.SetInt("TotalStars", 2400);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsStore store(file_);
      store.Begin();
      store.SetInt("Ambulance1", 1);
      if (c.writesBeforeKill > 1) store.SetInt("TotalStars", 900);
      if (c.endBeforeKill) store.End();
      ::raise(SIGKILL);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << c.name;

    SettingsStore store(file_);
    ASSERT_FALSE(store.InMemory()) << c.name;
    EXPECT_EQ(Read(store, "Ambulance1"), c.vehicle) << c.name;
    EXPECT_EQ(Read(store, "TotalStars"), c.cash) << c.name;
  }
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(StoredChangeTest, TheOutermostChangeLogsEveryKeyWrittenInsideWithItsStoredValue) {
  SettingsStore store(file_);
  Prefs::Bind(&store);
  store.SetInt("claimer1", 10);
  {
    const StoredChange purchase("purchase of vehicle 2");
    Prefs::SetInt("Ambulance2", 1);
    {
      const StoredChange inner("cash of -3000");  // nested: folded into the outer line
      Prefs::SetInt("TotalStars", 5);
      Prefs::SetInt("TotalStars", 0);  // the line shows what is stored, once per key
    }
    EXPECT_TRUE(Lines(LogLevel::Info).empty()) << "logged before the outermost change ended";
    Prefs::DeleteKey("claimer1");
  }
  EXPECT_EQ(Lines(LogLevel::Info),
            std::vector<std::string>{"Stored purchase of vehicle 2: Ambulance2=1 TotalStars=0 claimer1=absent"});

  log_->Clear();
  { const StoredChange refused("purchase refused"); }
  EXPECT_TRUE(log_->Lines().empty()) << "a change that wrote nothing reports nothing";
}

// Another connection holds the write lock (a sqlite3 session inside BEGIN IMMEDIATE): the change
// waits the store's short busy time, then does not begin; its writes, nested ones included, are
// refused rather than committed one by one, and it says so in one line. Once the other side has
// let go, the next change goes through.
TEST_F(StoredChangeTest, AChangeThatCannotTakeTheWriteLockWritesNothingAndSaysSo) {
  SettingsStore store(file_);
  Prefs::Bind(&store);
  store.SetInt("TotalStars", 2000);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  log_->Clear();
  const auto start = std::chrono::steady_clock::now();
  {
    const StoredChange purchase("purchase of vehicle 1 for 1500");
    EXPECT_FALSE(purchase.Began());
    EXPECT_EQ(Prefs::GetInt("TotalStars"), 2000) << "reads still work";
    Prefs::SetInt("Ambulance1", 1);
    {
      const StoredChange inner("cash of -1500");
      EXPECT_FALSE(inner.Began());
      Prefs::SetInt("TotalStars", 500);
    }
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::seconds(5)) << "a held lock must not hold the frame";
  EXPECT_EQ(Lines(LogLevel::Error),
            (std::vector<std::string>{
                "Settings: cannot start a group of writes (database is locked); none of its writes are made",
                "Settings: storing 'Ambulance1' = 1 is not made: its group of writes could not start",
                "Settings: storing 'TotalStars' = 500 is not made: its group of writes could not start",
                "Not stored purchase of vehicle 1 for 1500: the settings could not be locked for it; nothing of it "
                "was written"}));
  EXPECT_TRUE(Lines(LogLevel::Info).empty()) << "no Stored line for a change that was not stored";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(Read(store, "Ambulance1"), std::nullopt);
  EXPECT_EQ(Read(store, "TotalStars"), 2000);

  log_->Clear();
  {
    const StoredChange purchase("purchase of vehicle 1 for 1500");
    EXPECT_TRUE(purchase.Began());
    Prefs::SetInt("Ambulance1", 1);
    Prefs::SetInt("TotalStars", Prefs::GetInt("TotalStars") - 1500);
  }
  EXPECT_EQ(Lines(LogLevel::Info),
            std::vector<std::string>{"Stored purchase of vehicle 1 for 1500: Ambulance1=1 TotalStars=500"});
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

// Inside a change the balance is the latest committed one, even when another connection wrote it
// after this store last read it, and nobody else can write it until the change ends.
TEST_F(StoredChangeTest, InsideAChangeReadsSeeTheLatestCommitAndHoldOthersOff) {
  SettingsStore store(file_);
  Prefs::Bind(&store);
  store.SetInt("TotalStars", 100);
  SettingsStore other(file_);
  EXPECT_EQ(store.GetInt("TotalStars"), 100);
  other.SetInt("TotalStars", 800);
  {
    const StoredChange payout("cash of 50");
    ASSERT_TRUE(payout.Began());
    Prefs::SetInt("TotalStars", Prefs::GetInt("TotalStars") + 50);
    EXPECT_FALSE(other.Begin()) << "a second writer got in during the change";
    other.End();
  }
  EXPECT_EQ(other.GetInt("TotalStars"), 850);
}

TEST_F(StoredChangeTest, AChangeKeptOnlyInMemorySaysSo) {
  // A file where the store's folder should be: the store cannot be made and runs in memory.
  std::ofstream(folder_ / "blocker") << "x";
  SettingsStore store(folder_ / "blocker" / "settings.sqlite3");
  ASSERT_TRUE(store.InMemory());
  Prefs::Bind(&store);
  log_->Clear();
  {
    const StoredChange payout("cash of 100");
    Prefs::SetInt("TotalStars", 100);
  }
  EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{"Stored cash of 100: TotalStars=100 (in memory only)"});
}

TEST_F(StoredChangeTest, SaveInsideAGroupWaitsForItsEnd) {
  SettingsStore store(file_);
  store.Begin();
  store.SetInt("TotalStars", 100);
  store.Save();
  EXPECT_TRUE(Lines(LogLevel::Warning).empty()) << "a checkpoint was tried inside the open group";
  EXPECT_TRUE(store.End());
  std::filesystem::path wal = file_;
  wal += "-wal";
  std::error_code ec;
  EXPECT_EQ(std::filesystem::file_size(wal, ec), 0u) << "the save did not run after the group";
  EXPECT_TRUE(Lines(LogLevel::Warning).empty());
  EXPECT_TRUE(Lines(LogLevel::Error).empty());

  EXPECT_FALSE(store.End());
  EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"Settings: End() without Begin(); ignored"});
}

TEST_F(StoredChangeTest, AGroupLeftOpenIsCommittedWhenTheStoreCloses) {
  {
    SettingsStore store(file_);
    store.Begin();
    store.SetInt("TotalStars", 700);
  }
  SettingsStore store(file_);
  EXPECT_EQ(Read(store, "TotalStars"), 700);
}

}  // namespace
}  // namespace engine
