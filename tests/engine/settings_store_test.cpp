/*
 * Runs the settings store against real files in a temporary folder: values and deletions that must
 * survive reopening, writes that must survive a killed process, and paths that are damaged,
 * occupied by something else or not accessible. A test usually prepares the folder, opens a
 * SettingsStore in an inner scope so that leaving the scope closes it, then looks at the files,
 * the captured log lines and a second store on the same path. The loops that reuse one path first
 * remove the store's files and set a mark in the log, so that counts start again in every round.
 */
#include "engine/settings/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/data_folder.h"
#include "engine/app/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A store file in a folder of its own, and the log lines the test caused.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTemporaryDataFolder();
    file_ = folder_ / "prefs.db";
    Log::AddSink(log_);
  }
  void TearDown() override {
    Log::RemoveSink(log_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  int LinesAt(LogLevel level) const {
    const auto lines = log_->Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.level == level; }));
  }

  // Files in the folder whose names start with `prefix`, sorted.
  std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<fs::path> found;
    // Looks at the folder's own entries, not into subfolders. An empty prefix matches everything,
    // and "prefs.db" also matches side files such as prefs.db-wal and copies such as
    // prefs.db.corrupt-1.
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }

  // The bytes of a real, cleanly closed settings database holding `count` keys.
  std::string RealDatabaseBytes(int count) {
    const fs::path other = folder_ / "source.db";
    {
      // The inner scope closes the store before its file is read, so the bytes are complete
      // without a log. The name source.db does not begin with prefs.db, so the cleanup between
      // rounds leaves it alone.
      SettingsStore store(other);
      for (int i = 0; i < count; ++i) store.SetInt("some-reasonably-long-key-" + std::to_string(i), i);
    }
    return ReadBytes(other);
  }

  fs::path folder_;
  fs::path file_;
  std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

struct Entry {
  std::string key;
  int32_t value;
};

// Keys that differ only in case or a trailing space, hold quotes, SQL, wildcards or UTF-8, or are
// empty or very long, with both ends of the int32_t range among the values. Keys must stay
// distinct, since All() is compared with one pair per entry. The literal is split after \x9F
// because the e that follows would be read as another hex digit.
const std::vector<Entry>& AwkwardEntries() {
  static const std::vector<Entry> entries = {
      {"cash", 0},
      {"Cash", 1},  // keys are case-sensitive
      {"cash ", 2},  // and trailing spaces count
      {"", 3},
      {"level", INT32_MIN},
      {"best", INT32_MAX},
      {"minus one", -1},
      {"it's", 42},
      {"say \"hi\"", 7},
      {"Gr\xC3\xB6\xC3\x9F" "e \xF0\x9F\x9A\x81", 9},
      {"x'); DROP TABLE prefs;--", 10},
      {"%_*?", 11},
      {std::string(5000, 'k'), 12},
  };
  return entries;
}

TEST_F(SettingsStoreTest, ValuesSurviveClosingAndReopening) {
  {
    SettingsStore store(file_);
    ASSERT_FALSE(store.InMemory());
    // Each key is written twice so that the second write has to replace the first.
    for (const auto& e : AwkwardEntries()) store.SetInt(e.key, ~e.value);
    // The complement written first always differs from the final value and cannot overflow: 0 was
    // stored as -1, INT32_MIN as INT32_MAX.
    for (const auto& e : AwkwardEntries()) store.SetInt(e.key, e.value);
  }
  SettingsStore store(file_);
  for (const auto& e : AwkwardEntries()) {
    EXPECT_TRUE(store.HasKey(e.key)) << e.key.substr(0, 40);
    EXPECT_EQ(store.GetInt(e.key, 12345), e.value) << e.key.substr(0, 40);
  }

  std::vector<std::pair<std::string, int32_t>> expected;
  for (const auto& e : AwkwardEntries()) expected.emplace_back(e.key, e.value);
  // std::string orders by bytes, so the empty key comes first and "Cash" stands before "cash",
  // which stands before "cash "; All() must give the same order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(store.All(), expected);
  EXPECT_EQ(LinesAt(LogLevel::Warning) + LinesAt(LogLevel::Error), 0);
}

TEST_F(SettingsStoreTest, AbsentKeysReadTheCallersDefault) {
  SettingsStore store(file_);
  // Without a second argument the default is 0, so it takes HasKey or another default to tell a
  // missing key from a stored zero.
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", -7), -7);
  EXPECT_FALSE(store.HasKey("missing"));

  store.SetInt("zero", 0);  // a stored zero is a value, not an absence
  EXPECT_TRUE(store.HasKey("zero"));
  EXPECT_EQ(store.GetInt("zero", 5), 0);
  EXPECT_FALSE(store.HasKey("Zero"));

  store.SetInt(std::string_view{}, 4);  // a view with no data is the empty key, not SQL NULL
  EXPECT_EQ(store.GetInt(""), 4);
}

TEST_F(SettingsStoreTest, DeletionsAreKeptAcrossReopening) {
  {
    SettingsStore store(file_);
    for (const char* key : {"a", "b", "c"}) store.SetInt(key, 1);
    store.DeleteKey("b");
    store.DeleteKey("never-set");
    EXPECT_EQ(store.GetInt("b", -1), -1);
  }
  {
    SettingsStore store(file_);
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.HasKey("c"));
    store.DeleteAll();
    EXPECT_TRUE(store.All().empty());
  }
  SettingsStore store(file_);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.All().empty());
  store.SetInt("after", 3);  // the table is still there after DeleteAll
  EXPECT_EQ(store.GetInt("after"), 3);
}

TEST_F(SettingsStoreTest, SaveMovesEveryWriteIntoTheDatabaseFile) {
  SettingsStore store(file_);
  store.SetInt("cash", 250);
  store.SetInt("level", 4);
  store.Save();

  // Only the database file is copied, as if the log next to it had been lost.
  const fs::path copy = folder_ / "copy.db";
  // The store is still open here. Closing it could move the writes into the file by itself, so the
  // copy has to be made now to show what Save() did.
  fs::copy_file(file_, copy);
  SettingsStore fromCopy(copy);
  EXPECT_EQ(fromCopy.GetInt("cash"), 250);
  EXPECT_EQ(fromCopy.GetInt("level"), 4);
}

// Writer and checker both build their keys here, so they agree on the key for each number: 12
// gives "k12".
std::string CountedKey(int32_t i) {
  std::string key = "k";
  key += std::to_string(i);
  return key;
}

// A pipe may deliver fewer bytes than asked for, so this reads on until the whole value has come.
// End of file or an error gives false and may leave value half filled, so callers use it only
// after true.
bool ReadFull(int fd, int32_t& value) {
  auto* bytes = reinterpret_cast<char*>(&value);
  std::size_t got = 0;
  while (got < sizeof value) {
    const ssize_t n = ::read(fd, bytes + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// A child process stores key i and then sends i down a pipe, so a number that arrives stands for a
// SetInt that has returned. The parent kills the child while it is writing, takes in the numbers
// still in the pipe and expects every one of those keys in the reopened store. The kill ends the
// process but not the system, so this says nothing about a power cut.
TEST_F(SettingsStoreTest, AKilledWriterKeepsEveryAcknowledgedWrite) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    SettingsStore store(file_);
    for (int32_t i = 0; i < 10'000'000; ++i) {
      store.SetInt(CountedKey(i), i);
      // Sent after SetInt has returned; sending first would acknowledge a write that may not
      // exist. So small a write enters the pipe in one piece, so no acknowledgement is split.
      if (::write(fds[1], &i, sizeof i) != sizeof i) break;
    }
    ::_exit(0);
  }
  ::close(fds[1]);

  // The parent closed its own write end above; were it still open, the draining loop after the
  // kill would never see end of file. Starting at -1 makes 0 the first number expected.
  int32_t last = -1;
  int32_t ack = 0;
  while (last < 400 && ReadFull(fds[0], ack)) {
    ASSERT_EQ(ack, last + 1);
    last = ack;
  }
  ::kill(child, SIGKILL);
  while (ReadFull(fds[0], ack)) last = ack;  // acknowledged before the kill landed: they count too
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Death by SIGKILL shows that the writer was cut off at work; a child that ended by itself would
  // prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer finished before it was killed";
  ASSERT_GE(last, 400);

  SettingsStore store(file_);
  ASSERT_FALSE(store.InMemory());
  int32_t missing = 0;
  // The writer may have stored one key more than it acknowledged, so the check ends at last. The
  // default -1 is never a stored value.
  for (int32_t i = 0; i <= last; ++i)
    if (store.GetInt(CountedKey(i), -1) != i) ++missing;
  EXPECT_EQ(missing, 0) << "of " << last + 1 << " acknowledged writes";
}

// make receives the bytes of an intact database and returns the damaged ones. It is a plain
// function pointer, so the lambdas below cannot capture anything.
struct DamageCase {
  const char* name;
  std::string (*make)(const std::string& realDatabase);
};

// The header literal is given its length, 16: fifteen characters and the NUL that belongs to
// SQLite's signature, which would otherwise be dropped.
const DamageCase kDamage[] = {
    {"garbage",
     [](const std::string&) {
       std::string bytes(3000, '\0');
       // A fixed formula gives the same garbage in every run: 13, 151, 38 and so on.
       for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
       return bytes;
     }},
    {"database header then garbage",
     [](const std::string&) { return std::string("SQLite format 3\0", 16) + std::string(200, '\x5A'); }},
    {"truncated database", [](const std::string& real) { return real.substr(0, real.size() / 2); }},
    {"every page after the first overwritten",
     [](const std::string& real) {
       std::string bytes = real;
       // SQLite keeps its header and schema table in the first page, so starting at 4096 leaves
       // the file recognisable while the pages behind it are ruined.
       for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
       return bytes;
     }},
    {"one leaf page damaged",  // the header and the table's root read fine; only a full check sees it
     [](const std::string& real) {
       std::string bytes = real;
       // Overwrites 1000 bytes inside the last 4096-byte page: in a file of 20480 bytes, 16584 up
       // to but not including 17584.
       for (std::size_t i = bytes.size() - 4096 + 200; i < bytes.size() - 4096 + 1200; ++i)
         bytes[i] = static_cast<char>(0xA5);
       return bytes;
     }},
};

TEST_F(SettingsStoreTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
  const std::string real = RealDatabaseBytes(600);
  ASSERT_GT(real.size(), 3 * 4096u);
  for (const auto& damage : kDamage) {
    SCOPED_TRACE(damage.name);
    // Clears away the store, its side files and the copy moved in the round before; otherwise the
    // check for exactly one moved file would fail from the second round on.
    for (const auto& old : FilesStartingWith("prefs.db")) fs::remove(old);
    log_->Mark();
    const std::string bytes = damage.make(real);
    WriteBytes(file_, bytes);

    {
      SettingsStore store(file_);
      EXPECT_FALSE(store.InMemory());
      EXPECT_EQ(store.GetInt("cash", -1), -1);
      store.SetInt("cash", 10);
    }

    const auto moved = FilesStartingWith("prefs.db.corrupt-");
    ASSERT_EQ(moved.size(), 1u);
    // The copy must equal the damaged input byte for byte: the store may neither repair nor
    // rewrite it on the way.
    EXPECT_EQ(ReadBytes(moved[0]), bytes);
    ASSERT_EQ(LinesAt(LogLevel::Error), 1);
    EXPECT_EQ(log_->Count("\n"), 0) << "one line, not a report";
    // The space after the path makes this match the store's own name; without it the longer name
    // of the moved copy would satisfy it too.
    EXPECT_TRUE(log_->Contains(file_.string() + " "));
    EXPECT_TRUE(log_->Contains(moved[0].string()));

    SettingsStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("cash", -1), 10);
    EXPECT_EQ(LinesAt(LogLevel::Error), 1);
  }
}

// Another program's database (or a store the player keeps elsewhere) behind a link in the place of
// the store or of one of its side files: the link is moved aside, never followed, and the
// database it points at is left exactly as it was.
TEST_F(SettingsStoreTest, ALinkInThePlaceOfTheStoreIsMovedAsideAndNeverFollowed) {
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path victim = elsewhere / "victim.db";
  {
    SettingsStore other(victim);
    other.SetInt("cash", 999);
    other.Save();
  }
  const std::string before = ReadBytes(victim);
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    SCOPED_TRACE(std::string("link at prefs.db") + suffix);
    for (const auto& old : FilesStartingWith("prefs.db")) fs::remove(old);
    log_->Mark();
    fs::path link = file_;
    link += suffix;
    // An empty suffix links prefs.db to victim.db. "-wal" links prefs.db-wal to victim.db-wal,
    // which is not there, so writing through that link would create it; the check for
    // victim.db-wal further down would show this.
    fs::create_symlink(*suffix ? elsewhere / (std::string("victim.db") + suffix) : victim, link);
    {
      SettingsStore store(file_);
      EXPECT_FALSE(store.InMemory());
      EXPECT_EQ(store.GetInt("cash", -1), -1) << "read through the link";
      store.SetInt("cash", 10);
      store.Save();
    }
    // symlink_status describes the entry itself, where status would follow a link to its target. A
    // regular file may stand here by now, since the store makes its own.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(link)));
    const auto moved = FilesStartingWith(link.filename().string() + ".corrupt-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(moved[0])));
    EXPECT_EQ(LinesAt(LogLevel::Error), 1);
    EXPECT_TRUE(log_->Contains(link.string() + " is a symbolic link"));
    EXPECT_TRUE(log_->Contains(moved[0].string()));
    EXPECT_EQ(ReadBytes(victim), before);
    EXPECT_FALSE(fs::exists(elsewhere / "victim.db-wal"));
    SettingsStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("cash", -1), 10);
  }
  SettingsStore victimStore(victim);
  EXPECT_EQ(victimStore.GetInt("cash", -1), 999);
}

// Whatever is not a regular file of the store's own in the place of the store or of a side file:
// a FIFO (opening or reading it would wait for a writer for ever), a socket, a folder, or a hard
// link to another program's database (every write would land in that file too). Each is moved
// aside without being opened, with one line that says what it was, and the store starts fresh.
TEST_F(SettingsStoreTest, WhatIsNotAPlainFileOfItsOwnIsMovedAsideWithoutOpeningIt) {
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path victim = elsewhere / "victim.db";
  {
    SettingsStore other(victim);
    other.SetInt("cash", 999);
    other.Save();
  }
  const std::string victimBytes = ReadBytes(victim);
  // make puts the obstacle at the given path and tells whether that worked; the hard link cases
  // alone use victim. says is the part of the log line between the path and the new place.
  struct Case {
    const char* name;
    const char* suffix;
    bool (*make)(const fs::path& at, const fs::path& victim);
    const char* says;
  } cases[] = {
      {"FIFO", "", [](const fs::path& at, const fs::path&) { return ::mkfifo(at.c_str(), 0600) == 0; }, "is a FIFO, not a regular file"},
      {"FIFO as the log", "-wal", [](const fs::path& at, const fs::path&) { return ::mkfifo(at.c_str(), 0600) == 0; },
       "is a FIFO, not a regular file"},
      {"FIFO as the shared index", "-shm",
       [](const fs::path& at, const fs::path&) { return ::mkfifo(at.c_str(), 0600) == 0; }, "is a FIFO, not a regular file"},
      {"socket", "",
       [](const fs::path& at, const fs::path&) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", at.c_str());
         // bind creates the socket's entry in the folder, and closing the descriptor leaves it
         // there.
         const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         ::close(fd);
         return bound;
       },
       "is a socket, not a regular file"},
      {"folder", "", [](const fs::path& at, const fs::path&) { return fs::create_directory(at); }, "is a folder, not a regular file"},
      {"hard link", "",
       [](const fs::path& at, const fs::path& victim) {
         std::error_code ec;
         fs::create_hard_link(victim, at, ec);
         return !ec;
       },
       "has 2 names (a hard link), which the store never writes through"},
      {"hard link as the rollback journal", "-journal",
       [](const fs::path& at, const fs::path& victim) {
         std::error_code ec;
         fs::create_hard_link(victim, at, ec);
         return !ec;
       },
       "has 2 names (a hard link), which the store never writes through"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A hard link moved in one round is still a name of victim.db. If it were left, the next hard
    // link would be the third name and the expected "has 2 names" would not match.
    for (const auto& old : FilesStartingWith("prefs.db")) fs::remove_all(old);
    log_->Mark();
    fs::path at = file_;
    at += c.suffix;
    ASSERT_TRUE(c.make(at, victim));
    {
      SettingsStore store(file_);
      EXPECT_FALSE(store.InMemory());
      EXPECT_EQ(store.GetInt("cash", -1), -1) << "read through it";
      store.SetInt("cash", 10);
      store.Save();
    }
    const auto moved = FilesStartingWith(at.filename().string() + ".corrupt-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(LinesAt(LogLevel::Error), 1);
    EXPECT_TRUE(log_->Contains(at.string() + " " + c.says + "; moved it to " + moved[0].string())) << log_->Lines()[0].text;
    EXPECT_EQ(ReadBytes(victim), victimBytes) << "written through";
    SettingsStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("cash", -1), 10);
  }
  for (const auto& old : FilesStartingWith("prefs.db")) fs::remove_all(old);  // the moved hard link's other name
  // victim.db has a single name again by now; otherwise this store would move it aside as a hard
  // link and read -1.
  SettingsStore victimStore(victim);
  EXPECT_EQ(victimStore.GetInt("cash", -1), 999);
}

TEST_F(SettingsStoreTest, ALinkThatCannotBeMovedAsideLeavesTheStoreInMemory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root renames in a read-only folder";
  const fs::path locked = folder_ / "locked";
  fs::create_directories(locked);
  const fs::path victim = folder_ / "victim.db";
  { SettingsStore(victim).SetInt("cash", 999); }
  fs::create_symlink(victim, locked / "prefs.db");
  // Renaming needs write permission on the folder, so the link can now be read but not moved. The
  // permissions are given back once the store is closed, or TearDown could not empty the folder.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  {
    SettingsStore store(locked / "prefs.db");
    EXPECT_TRUE(store.InMemory());
    EXPECT_EQ(store.GetInt("cash", -1), -1);
  }
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_TRUE(log_->Contains("could not be moved aside"));
}

TEST_F(SettingsStoreTest, MovingAsideNeverReplacesAnEarlierCopy) {
  // Decoys hold every name the move could pick by the clock for the next minute.
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::vector<fs::path> decoys;
  // Runs from one second before now to 60 after, 62 names in all, so each of the two moves below
  // has to settle on a different name.
  for (auto t = now - 1; t <= now + 60; ++t) {
    decoys.push_back(folder_ / ("prefs.db.corrupt-" + std::to_string(t)));
    WriteBytes(decoys.back(), "decoy");
  }
  WriteBytes(file_, "not a database, first");
  { SettingsStore store(file_); }
  WriteBytes(file_, "not a database, second");
  { SettingsStore store(file_); }

  std::vector<std::string> movedContents;
  for (const auto& path : FilesStartingWith("prefs.db.corrupt-"))
    if (std::find(decoys.begin(), decoys.end(), path) == decoys.end()) movedContents.push_back(ReadBytes(path));
    else EXPECT_EQ(ReadBytes(path), "decoy") << path;
  // Sorted by content, since the test does not lay down which new name either copy gets.
  std::sort(movedContents.begin(), movedContents.end());
  EXPECT_EQ(movedContents, (std::vector<std::string>{"not a database, first", "not a database, second"}));
}

TEST_F(SettingsStoreTest, AFileThatCannotBeOpenedFallsBackToMemory) {
  struct Case {
    const char* name;
    fs::path file;
    void (*prepare)(const fs::path& file);
  };
  const Case cases[] = {
      {"folder blocked by a file", folder_ / "blocker" / "prefs.db",
       [](const fs::path& file) { WriteBytes(file.parent_path(), "a file where the folder should be"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_->Mark();
    c.prepare(c.file);
    // Taken after prepare, so the blocking file is already listed and a difference later must come
    // from the store.
    const auto before = FilesStartingWith("");
    SettingsStore store(c.file);
    EXPECT_TRUE(store.InMemory());
    EXPECT_EQ(LinesAt(LogLevel::Error), 1);
    EXPECT_TRUE(log_->Contains(c.file.parent_path().string()));
    store.SetInt("cash", 5);  // the game stays playable for this run
    EXPECT_EQ(store.GetInt("cash"), 5);
    EXPECT_TRUE(store.HasKey("cash"));
    store.Save();
    EXPECT_EQ(FilesStartingWith(""), before) << "nothing may be moved or created";
  }
}

// Runs `body` in a child process as a user that file permissions apply to (root ignores them,
// so a root run drops to nobody). Returns the child's exit code, or -1 when it cannot drop.
int ExitCodeAsUnprivilegedUser(int (*body)(const fs::path&), const fs::path& file) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The group goes first: once the user id is dropped, the process may no longer change its
    // group. 99 is kept for a failed drop, so body must not return it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    ::_exit(body(file));
  }
  int status = 0;
  // -2 covers a failed fork or wait and a child ended by a signal. Being neither 0 nor -1, it
  // makes the test fail instead of skip.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -2;
  return WEXITSTATUS(status) == 99 ? -1 : WEXITSTATUS(status);
}

TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenIsStillRead) {
  struct Case {
    const char* name;
    fs::perms folderPerms;
  };
  const Case cases[] = {
      {"read-only file", fs::perms::all},
      {"read-only file in a read-only folder", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                   fs::perms::others_read | fs::perms::others_exec},
  };
  // The child may run as another user, who must be able to pass through this folder to reach the
  // case folders.
  fs::permissions(folder_, fs::perms::all);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = folder_ / c.name;
    const fs::path file = folder / "prefs.db";
    {
      SettingsStore store(file);
      store.SetInt("cash", 77);
    }
    const std::string bytes = ReadBytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, c.folderPerms);

    // A failed googletest check in the child would not reach the parent, so each failure has its
    // own exit code, 1 to 4, and 0 means success. The lambda captures nothing because it must
    // convert to a plain function pointer.
    const int code = ExitCodeAsUnprivilegedUser(
        [](const fs::path& f) {
          auto log = std::make_shared<MemoryLogSink>();
          // Drops the sink inherited from the fixture, so the lines counted below are those of
          // this child's store.
          Log::ClearSinks();
          Log::AddSink(log);
          SettingsStore store(f);
          if (!store.InMemory()) return 1;
          if (store.GetInt("cash", -1) != 77) return 2;  // what the player had is still there
          store.SetInt("cash", 5);
          if (store.GetInt("cash") != 5) return 3;  // and the run goes on in memory
          const auto lines = log->Lines();
          if (lines.size() != 1 || lines[0].level != LogLevel::Error) return 4;
          return 0;
        },
        file);
    // Given back before the skip, which leaves the test at once, so that TearDown can still delete
    // everything.
    fs::permissions(folder, fs::perms::all);
    if (code == -1) GTEST_SKIP() << "cannot switch to an unprivileged user";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(file), bytes);
  }
}

TEST_F(SettingsStoreTest, AValueThatIsNotA32BitIntegerReadsAsTheDefault) {
  { SettingsStore store(file_); }
  sqlite3* db = nullptr;
  // The store just closed has created the table; plain SQLite calls now put in values that SetInt
  // cannot write. 2147483648 and -2147483649 lie one beyond each end of int32_t, and SQLite keeps
  // 'abc' as text and 1.5 as a real.
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES('big', 2147483648), ('small', -2147483649), "
                         "('text', 'abc'), ('real', 1.5), ('ok', 5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);

  SettingsStore store(file_);
  for (const char* key : {"big", "small", "text", "real"}) {
    EXPECT_EQ(store.GetInt(key, 9), 9) << key;
    EXPECT_EQ(store.GetInt(key, 9), 9) << key;
    EXPECT_EQ(log_->Count(std::string("'") + key + "'"), 1) << key << ": one warning per key, not per read";
  }
  EXPECT_EQ(LinesAt(LogLevel::Warning), 4);
  EXPECT_EQ(store.GetInt("ok"), 5);
  // All() leaves out the four unreadable entries instead of giving them a default.
  EXPECT_EQ(store.All(), (std::vector<std::pair<std::string, int32_t>>{{"ok", 5}}));

  store.SetInt("big", 1);  // writing a proper value repairs the entry
  EXPECT_EQ(store.GetInt("big", 9), 1);
  // A value of the wrong kind costs a warning; the file is not treated as damaged.
  EXPECT_EQ(LinesAt(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine
