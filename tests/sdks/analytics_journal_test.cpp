// The journal of the stand-in analytics networks: what it keeps in memory, what it commits to
// its SQLite file and when, and how it carries on when the file cannot be used.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/log.h"
#include "sdks/analytics_journal.h"
#include "sdks/flurry_analytics.h"
#include "sdks/plinth_analytics.h"

namespace {

using sdks::AnalyticsJournal;
using sdks::FlurryAnalytics;
using sdks::ForwardedEvent;
using sdks::PlinthAnalytics;

class JournalTest : public ::testing::Test {
 protected:
  JournalTest() {
    // The counter keeps fixtures of one process apart and the process id keeps parallel runs
    // apart: the first two folders of process 4711 end in "4711-0" and "4711-1".
    static int counter = 0;
    folder = std::filesystem::temp_directory_path() /
             ("kavo-journal-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a run that died may have left a folder of the same name; its old
    // journal would add rows to the ones a test counts.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Has to be read before the override on the next line, or the destructor would put the scratch
    // folder back instead of the earlier one.
    previous = engine::Application::dataFolder();
    engine::Application::SetDataFolder(folder);
    AnalyticsJournal::Reset();
    FlurryAnalytics::Reset();
    PlinthAnalytics::Reset();
    // Attached after the resets, so nothing they might log is counted by tests that expect no line
    // or exactly one.
    engine::Log::AddSink(log);
  }
  ~JournalTest() override {
    engine::Log::RemoveSink(log);
    AnalyticsJournal::Reset();
    engine::Application::SetDataFolder(previous);
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // Both networks receive `name`, as the analytics manager forwards it.
  static void Forward(const std::string& name) {
    // Flurry comes first, so one call yields the rows "Flurry/x", "Plinth/x" in that order, and
    // the expected lists below depend on it.
    FlurryAnalytics::LogEvent(name);
    PlinthAnalytics::CustomEvent(name);
  }

  // The rows of a journal file as another program sees them, "network/name".
  static std::vector<std::string> Rows(const std::filesystem::path& file) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // Without the create flag a missing file makes the open fail and the result stays empty; a
    // plain open would create the database and disturb what the test observes.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      // Without ORDER BY SQLite promises no row order; the ascending id gives the order of
      // insertion.
      if (sqlite3_prepare_v2(db, "SELECT network, name, time FROM events ORDER BY id", -1, &q, nullptr) == SQLITE_OK) {
        while (sqlite3_step(q) == SQLITE_ROW) {
          rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) + "/" +
                         reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
          // A time counted from process start would be far below this bound, so it tells
          // wall-clock seconds from a relative clock.
          EXPECT_GT(sqlite3_column_double(q, 2), 1.5e9) << "unix seconds";
        }
      } else {
        // An unreadable table becomes a row with the error text, so it cannot pass for an empty
        // journal and the reason appears in the failed comparison.
        rows.push_back(std::string("(cannot read: ") + sqlite3_errmsg(db) + ")");
      }
      // Must come before the close, which refuses while a statement is still open. After a failed
      // prepare q is null, which finalize accepts.
      sqlite3_finalize(q);
    }
    // Runs after a failed open too, because SQLite usually hands out a handle even then and it has
    // to be released.
    sqlite3_close(db);
    return rows;
  }

  // Built from the fixture's own folder, not from the current setting, so it still names the first
  // journal after a test has switched the data folder.
  std::filesystem::path File() const { return folder / "analytics.sqlite3"; }

  std::filesystem::path folder;
  std::filesystem::path previous;
  // Initialised before the constructor body runs, which is what lets the constructor register it.
  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

TEST_F(JournalTest, EachEventIsCommittedBeforeTheCallReturns) {
  Forward("level-1-play");
  // Nothing is flushed, reset or closed between the event and this read, so the rows can be there
  // only if the call itself committed them.
  EXPECT_EQ(Rows(File()), (std::vector<std::string>{"Flurry/level-1-play", "Plinth/level-1-play"}));
  FlurryAnalytics::LogEvent("flurry-only");
  EXPECT_EQ(Rows(File()).size(), 3u);
  EXPECT_EQ(AnalyticsJournal::File(), File());
  // Creating and using a healthy journal is silent; the failure tests rely on that when they
  // demand exactly one line.
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(JournalTest, NamesAreStoredVerbatim) {
  // A lone quote, a text that would end an SQL statement, an empty name and two-byte UTF-8. Each
  // comes back intact only if the name is handled as data; the empty one must give "Plinth/" and
  // not vanish.
  const std::vector<std::string> names = {"it's", "'); DROP TABLE events; --", "", "n\xC3\xA4me"};
  for (const auto& n : names) PlinthAnalytics::CustomEvent(n);
  std::vector<std::string> want;
  for (const auto& n : names) want.push_back("Plinth/" + n);
  EXPECT_EQ(Rows(File()), want);
}

TEST_F(JournalTest, CountSinceMarkCountsWhatBothNetworksReceived) {
  Forward("a");
  // From here only later events count, so the pair forwarded above gives 0 on the next line.
  AnalyticsJournal::Mark();
  EXPECT_EQ(AnalyticsJournal::CountSinceMark("a"), 0);
  Forward("a");
  Forward("a");
  FlurryAnalytics::LogEvent("a");
  PlinthAnalytics::CustomEvent("b");
  // Since the mark Flurry received "a" three times and Plinth twice, and the smaller number is the
  // answer: an event counts once both networks have it.
  EXPECT_EQ(AnalyticsJournal::CountSinceMark("a"), 2);
  EXPECT_EQ(AnalyticsJournal::CountSinceMark("b"), 0) << "Flurry never got it";
  // Two from before the mark, four from the two forwards, and one single event for each network: 2
  // + 4 + 1 + 1 = 8.
  EXPECT_EQ(AnalyticsJournal::Forwarded().size(), 8u) << "the mark does not forget";
  EXPECT_EQ(AnalyticsJournal::Forwarded().back(), (ForwardedEvent{"Plinth", "b"}));
}

TEST_F(JournalTest, ResetForgetsTheMemoryButNotTheFile) {
  Forward("kept");
  AnalyticsJournal::Reset();
  EXPECT_TRUE(AnalyticsJournal::Forwarded().empty());
  Forward("more");
  // Two rows from before the reset and two after it: the journal appends to the existing file
  // instead of starting it anew.
  EXPECT_EQ(Rows(File()).size(), 4u);
}

TEST_F(JournalTest, WithoutADataFolderEventsStayInMemoryAfterOneError) {
  engine::Application::SetDataFolder({});
  Forward("x");
  Forward("y");
  // Four events reach the journal here, two names on two networks, yet the failure is reported
  // once and not per event.
  EXPECT_EQ(log->Count("Analytics journal: no data folder is set"), 1);
  EXPECT_EQ(log->Lines().size(), 1u);
  EXPECT_EQ(log->Lines()[0].level, engine::LogLevel::Error);
  // Counting works from memory, so it does not depend on the file being usable.
  EXPECT_EQ(AnalyticsJournal::CountSinceMark("y"), 1);
  EXPECT_EQ(AnalyticsJournal::File(), std::filesystem::path());
}

TEST_F(JournalTest, AFolderThatCannotBeMadeLogsOnce) {
  // The temporary stream closes at the end of the statement, so the file exists before it is used
  // as a parent folder. A regular file in the middle of a path stops folder creation even for
  // root, which permission bits would not.
  std::ofstream(folder / "file") << "x";
  engine::Application::SetDataFolder(folder / "file" / "data");
  Forward("x");
  Forward("y");
  EXPECT_EQ(log->Count("Analytics journal: cannot create the folder"), 1);
  EXPECT_EQ(log->Lines().size(), 1u);
  EXPECT_EQ(AnalyticsJournal::CountSinceMark("x"), 1);
}

TEST_F(JournalTest, ACorruptFileIsMovedAsideAndAFreshJournalStarts) {
  // SQLite files open with a fixed header text, so 4096 letters G are certain to be rejected as a
  // database.
  std::ofstream(File(), std::ios::binary) << std::string(4096, 'G');
  Forward("after");
  EXPECT_EQ(log->Lines().size(), 1u);
  EXPECT_EQ(log->Count("is not an analytics journal"), 1);
  EXPECT_EQ(Rows(File()), (std::vector<std::string>{"Flurry/after", "Plinth/after"}));
  int asides = 0;
  // The prefix is matched and the rest left open, as the test does not fix what follows
  // "corrupt-". A result of 0 from rfind with start position 0 means "begins with".
  for (auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("analytics.sqlite3.corrupt-", 0) == 0) ++asides;
  EXPECT_EQ(asides, 1) << "the damaged file is kept for a person to look at";
}

// Another program's database reached through the journal's name: a symbolic link to a database
// outside the data folder (or to one not there yet), a link to the settings file beside it, a
// hard link to either, or a FIFO. The journal never writes through any of them: each is moved
// aside with one line, a fresh journal starts, and the other file keeps its bytes, its tables
// and its journal mode.
TEST_F(JournalTest, ALinkOrFIFOInThePlaceOfTheFileIsMovedAsideAndNeverWrittenThrough) {
  const auto outside = folder / "outside";
  std::filesystem::create_directories(outside);
  const auto theirs = outside / "theirs.db";
  const auto settings = folder / "settings.sqlite3";
  // Both are real databases with a table of their own, so a write through a link would succeed and
  // show, instead of failing on a bad file.
  for (const auto& file : {theirs, settings}) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // Whole files are compared, not query results, because switching a database to WAL changes its
  // header even when no table changes.
  const auto bytesOf = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string theirBytes = bytesOf(theirs);
  const std::string settingsBytes = bytesOf(settings);
  struct Case {
    const char* name;
    const char* suffix;
    // A plain function pointer holds only lambdas without captures, which is why the paths are
    // handed in as arguments.
    void (*make)(const std::filesystem::path& at, const std::filesystem::path& theirs,
                 const std::filesystem::path& settings);
    const char* says;
  } cases[] = {
      {"link to a database outside", "",
       [](const auto& at, const auto& theirs, const auto&) { std::filesystem::create_symlink(theirs, at); },
       "is a symbolic link (to "},
      {"link to a file not there yet", "",
       [](const auto& at, const auto& theirs, const auto&) {
         // The target does not exist, so the link dangles; opening it with permission to create
         // would make new.db outside the data folder.
         std::filesystem::create_symlink(theirs.parent_path() / "new.db", at);
       },
       "is a symbolic link (to "},
      {"link to the settings", "",
       [](const auto& at, const auto&, const auto& settings) { std::filesystem::create_symlink(settings, at); },
       "is a symbolic link (to "},
      {"link as the log", "-wal",
       [](const auto& at, const auto& theirs, const auto&) {
         // Here the main file is absent and only its "-wal" companion is a link. SQLite finds that
         // companion by name, so checking the main file alone would let log writes out through it.
         std::filesystem::create_symlink(theirs.parent_path() / "theirs.db-wal", at);
       },
       "is a symbolic link (to "},
      {"hard link to the settings", "",
       [](const auto& at, const auto&, const auto& settings) { std::filesystem::create_hard_link(settings, at); },
       "has 2 names (a hard link), which the journal never writes through"},
      {"hard link to a database outside", "",
       [](const auto& at, const auto& theirs, const auto&) { std::filesystem::create_hard_link(theirs, at); },
       "has 2 names (a hard link), which the journal never writes through"},
      {"FIFO", "", [](const auto& at, const auto&, const auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
       "is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The prefix also catches companions and the files moved aside by the case before. Removing a
    // link drops only that name, and for a hard link it brings the other file's link count back to
    // 1 for the cases that follow.
    for (auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename().string().rfind("analytics.sqlite3", 0) == 0) std::filesystem::remove(entry.path());
    AnalyticsJournal::Reset();
    // All cases share one log, so the check for exactly one line needs counting to begin again
    // here.
    log->Mark();
    // The += used on the next line adds text without a separator: "analytics.sqlite3" and "-wal"
    // become "analytics.sqlite3-wal", where / would make a path below the file.
    auto at = File();
    at += c.suffix;
    c.make(at, theirs, settings);
    Forward("after");
    // An assertion, since the next check indexes the first line and would read past the end of an
    // empty list.
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_NE(log->Lines()[0].text.find("Analytics journal: " + at.string() + " " + c.says), std::string::npos)
        << log->Lines()[0].text;
    EXPECT_EQ(Rows(File()), (std::vector<std::string>{"Flurry/after", "Plinth/after"}));
    EXPECT_EQ(AnalyticsJournal::File(), File());
    // The reference bytes date from before the first case, so harm done by any case shows at once
    // under that case's trace name.
    EXPECT_EQ(bytesOf(theirs), theirBytes);
    EXPECT_EQ(bytesOf(settings), settingsBytes);
    EXPECT_FALSE(std::filesystem::exists(outside / "new.db")) << "created a database outside the data folder";
    EXPECT_FALSE(std::filesystem::exists(outside / "theirs.db-wal")) << "switched their database to WAL";
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.sqlite3-wal")) << "switched the settings to WAL";
  }
}

TEST_F(JournalTest, AnEventsTableOfAnotherShapeIsNotWrittenInto) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  // The table has the right name but other columns, so a check that merely asks whether "events"
  // exists would accept it.
  sqlite3_exec(db, "CREATE TABLE events(x INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  Forward("after");
  EXPECT_EQ(log->Lines().size(), 1u);
  // Reading the foreign table would give a single error row, so two rows prove that a new table
  // took its place.
  EXPECT_EQ(Rows(File()).size(), 2u);
}

TEST_F(JournalTest, ANewDataFolderGetsItsOwnJournal) {
  Forward("first");
  // The test does not create this folder; it has to exist by the time the second event is stored.
  const auto other = folder / "other";
  engine::Application::SetDataFolder(other);
  Forward("second");
  EXPECT_EQ(Rows(File()), (std::vector<std::string>{"Flurry/first", "Plinth/first"}));
  EXPECT_EQ(Rows(other / "analytics.sqlite3"), (std::vector<std::string>{"Flurry/second", "Plinth/second"}));
}

TEST_F(JournalTest, RunIdIsOneNonEmptyTextPerProcess) {
  EXPECT_FALSE(AnalyticsJournal::RunId().empty());
  // Compares addresses, not texts: callers get a reference to one lasting object, so an equal copy
  // made on each call would fail.
  EXPECT_EQ(&AnalyticsJournal::RunId(), &AnalyticsJournal::RunId());
}

// ---------------------------------------------------------------- the networks' own operations

TEST_F(JournalTest, FlurryStartsWithTheBuiltConfiguration) {
  EXPECT_FALSE(FlurryAnalytics::isStarted());
  FlurryAnalytics::LogEvent("before-start");
  FlurryAnalytics::Builder().WithCrashReporting(true).WithLogEnabled(true).WithLogLevel(2).Build("KEY123");
  EXPECT_TRUE(FlurryAnalytics::isStarted());
  EXPECT_TRUE(FlurryAnalytics::config().crashReporting);
  EXPECT_TRUE(FlurryAnalytics::config().logEnabled);
  EXPECT_EQ(FlurryAnalytics::config().logLevel, 2);
  EXPECT_EQ(FlurryAnalytics::config().apiKey, "KEY123");
  // A single row also shows that the start itself is not recorded as an event.
  EXPECT_EQ(Rows(File()), std::vector<std::string>{"Flurry/before-start"}) << "events are kept either way";
}

TEST_F(JournalTest, FlurryRefusesAnEmptyKey) {
  FlurryAnalytics::Builder().WithLogEnabled(true).Build("");
  EXPECT_FALSE(FlurryAnalytics::isStarted());
  EXPECT_EQ(log->Count("Flurry: not started"), 1);
}

TEST_F(JournalTest, PlinthGameStartAndDebugMode) {
  PlinthAnalytics::GameStart();
  PlinthAnalytics::SetDebugMode(true);
  EXPECT_EQ(PlinthAnalytics::gameStartCount(), 1);
  EXPECT_TRUE(PlinthAnalytics::debugMode());
  // The game start is journaled as an event while the debug switch is not, so two calls leave one
  // row.
  EXPECT_EQ(Rows(File()), std::vector<std::string>{"Plinth/GameStart"});
}

// ---------------------------------------------------------------- what the networks were set up with

// The setup table as another program sees it, "network/item/value".
std::vector<std::string> SetupRows(const std::filesystem::path& file) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    // A file without this table yields one error row, so it never equals an empty expectation.
    if (sqlite3_prepare_v2(db, "SELECT network, item, value FROM setup ORDER BY id", -1, &q, nullptr) == SQLITE_OK) {
      while (sqlite3_step(q) == SQLITE_ROW)
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) + "/" +
                       reinterpret_cast<const char*>(sqlite3_column_text(q, 1)) + "/" +
                       reinterpret_cast<const char*>(sqlite3_column_text(q, 2)));
    } else {
      rows.push_back(std::string("(cannot read: ") + sqlite3_errmsg(db) + ")");
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return rows;
}

TEST_F(JournalTest, EachStartIsInTheSetupTableBeforeTheCallReturns) {
  FlurryAnalytics::Builder().WithCrashReporting(true).WithLogEnabled(false).WithLogLevel(2).Build("KEY123");
  // One Build writes four rows in this fixed order, with switches as "on" or "off" and the number
  // as text.
  EXPECT_EQ(SetupRows(File()), (std::vector<std::string>{"Flurry/apiKey/KEY123", "Flurry/crashReporting/on",
                                                         "Flurry/logEnabled/off", "Flurry/logLevel/2"}));
  PlinthAnalytics::SetDebugMode(true);
  EXPECT_EQ(SetupRows(File()).back(), "Plinth/debugMode/on");
  EXPECT_EQ(AnalyticsJournal::Setup().back(), (sdks::SetupRecord{"Plinth", "debugMode", "on"}));
  // Empty also means the events table exists, since a missing one would have returned an error
  // row.
  EXPECT_TRUE(Rows(File()).empty()) << "settings are not events";
}

TEST_F(JournalTest, ARefusedStartRecordsNothing) {
  FlurryAnalytics::Builder().WithLogEnabled(true).Build("");
  EXPECT_TRUE(AnalyticsJournal::Setup().empty());
}

TEST_F(JournalTest, AJournalWithoutTheSetupTableGainsItAndKeepsItsEvents) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  // The layout of a journal with events but no setup table. The time 1700000000 is chosen to pass
  // the lower bound that Rows checks on every row.
  sqlite3_exec(db,
               "CREATE TABLE events(id INTEGER PRIMARY KEY AUTOINCREMENT, network TEXT NOT NULL, name TEXT NOT NULL, "
               "time REAL NOT NULL, run TEXT NOT NULL);"
               "INSERT INTO events(network, name, time, run) VALUES('Flurry', 'old', 1700000000, 'earlier')",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // The setup record comes before any event, so this call is the one that meets the older file and
  // has to add the table.
  FlurryAnalytics::Builder().Build("KEY");
  Forward("new");
  EXPECT_EQ(log->Count("Analytics journal"), 0) << "an older journal is ours";
  EXPECT_EQ(Rows(File()), (std::vector<std::string>{"Flurry/old", "Flurry/new", "Plinth/new"}));
  EXPECT_EQ(SetupRows(File()).front(), "Flurry/apiKey/KEY");
}

TEST_F(JournalTest, ASetupTableOfAnotherShapeMakesTheFileNotAJournal) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  // Only the setup table is foreign and there is no events table at all, so one wrong table is
  // enough to have the file rejected.
  sqlite3_exec(db, "CREATE TABLE setup(x INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Switching off is recorded like switching on, and here a setting, not an event, is the first
  // thing to reach the file.
  PlinthAnalytics::SetDebugMode(false);
  EXPECT_EQ(log->Count("is not an analytics journal"), 1);
  EXPECT_EQ(SetupRows(File()), std::vector<std::string>{"Plinth/debugMode/off"});
}

}  // namespace
