/*
 * Checks that the static Prefs calls reach whichever settings store is bound at the moment, and
 * that with none bound reads give the caller's default and writes are lost. The binding outlives a
 * single test, so the fixture clears it before and after each one. A sink held in memory catches
 * the log, which lets the tests count warnings. The store files live in a temporary folder that is
 * deleted at the end.
 */
#include "engine/settings/prefs.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/data_folder.h"
#include "engine/app/log.h"
#include "engine/settings/settings_store.h"

namespace engine {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Bind(nullptr);
    Log::AddSink(log_);
  }
  void TearDown() override {
    Prefs::Bind(nullptr);
    Log::RemoveSink(log_);
    // The error code overload reports a failed removal here instead of throwing out of the
    // teardown.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::filesystem::path folder_ = MakeTemporaryDataFolder();
  std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(PrefsTest, WithoutAStoreReadsGiveDefaultsAndWritesAreDroppedWithOneWarning) {
  Prefs::SetInt("cash", 100);
  EXPECT_EQ(Prefs::GetInt("cash", 7), 7);
  EXPECT_FALSE(Prefs::HasKey("cash"));
  Prefs::DeleteKey("cash");
  Prefs::DeleteAll();
  Prefs::Save();
  Prefs::SetInt("level", 2);
  // Seven calls, reads and writes alike, share one warning.
  EXPECT_EQ(log_->Lines().size(), 1u);
  EXPECT_TRUE(log_->Contains("no settings store is bound"));

  // The write made while unbound is gone, not queued for the store bound later.
  SettingsStore store(folder_ / "prefs.db");
  Prefs::Bind(&store);
  EXPECT_FALSE(store.HasKey("cash"));
  EXPECT_FALSE(store.HasKey("level"));
}

TEST_F(PrefsTest, CallsReachTheBoundStore) {
  SettingsStore store(folder_ / "prefs.db");
  Prefs::Bind(&store);
  EXPECT_EQ(Prefs::Bound(), &store);

  Prefs::SetInt("cash", 100);
  EXPECT_EQ(store.GetInt("cash"), 100);
  store.SetInt("level", 3);
  EXPECT_EQ(Prefs::GetInt("level"), 3);
  EXPECT_TRUE(Prefs::HasKey("level"));
  Prefs::DeleteKey("level");
  EXPECT_FALSE(store.HasKey("level"));
  Prefs::DeleteAll();
  EXPECT_TRUE(store.All().empty());
  EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(PrefsTest, UnbindingWarnsAgainAndRebindingSwitchesStores) {
  // A read alone is enough to use up the first unbound stretch's warning; the second comes after
  // the null bind below.
  Prefs::GetInt("x");
  SettingsStore first(folder_ / "first.db");
  SettingsStore second(folder_ / "second.db");
  Prefs::Bind(&first);
  Prefs::SetInt("x", 1);
  Prefs::Bind(&second);
  Prefs::SetInt("x", 2);
  EXPECT_EQ(first.GetInt("x"), 1);
  EXPECT_EQ(second.GetInt("x"), 2);

  Prefs::Bind(nullptr);
  EXPECT_EQ(Prefs::Bound(), nullptr);
  EXPECT_EQ(Prefs::GetInt("x", -1), -1);
  Prefs::SetInt("x", 3);
  EXPECT_EQ(log_->Count("no settings store is bound"), 2);  // one per unbound stretch
  EXPECT_EQ(second.GetInt("x"), 2);
}

}  // namespace
}  // namespace engine
