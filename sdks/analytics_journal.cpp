#include "sdks/analytics_journal.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>
#include <system_error>

#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/app/move_aside.h"
#include "engine/settings/sqlite_util.h"

namespace sdks {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, network TEXT NOT NULL, name TEXT NOT NULL, "
    "time REAL NOT NULL, run TEXT NOT NULL)";
constexpr const char* kInsert = "INSERT INTO events(network, name, time, run) VALUES(?1, ?2, ?3, ?4)";
constexpr const char* kSetupSchema =
    "CREATE TABLE IF NOT EXISTS setup("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, network TEXT NOT NULL, item TEXT NOT NULL, value TEXT NOT NULL, "
    "time REAL NOT NULL, run TEXT NOT NULL)";
constexpr const char* kInsertSetup =
    "INSERT INTO setup(network, item, value, time, run) VALUES(?1, ?2, ?3, ?4, ?5)";

// A person reading the journal with the sqlite3 tool never blocks us (WAL readers do not lock
// writers); another writer might, and an event is not worth holding the frame for long.
constexpr int kBusyMillis = 250;

enum class OpenResult { Ok, NotAJournal, Unusable };

struct Journal {
  std::vector<ForwardedEvent> events;
  std::vector<SetupRecord> setup;
  std::size_t markAt = 0;

  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* insertSetup = nullptr;
  std::filesystem::path folder;  // the data folder the file (or the failure) belongs to
  std::filesystem::path file;
  bool attempted = false;   // an open was tried for `folder`
  bool complained = false;  // the one error line for `folder` is written

  ~Journal() { Close(); }

  void Close() {
    sqlite3_finalize(insert);
    insert = nullptr;
    sqlite3_finalize(insertSetup);
    insertSetup = nullptr;
    sqlite3_close_v2(db);
    db = nullptr;
  }
};

Journal& J() {
  static Journal journal;
  return journal;
}

void Complain(const std::string& problem) {
  Journal& j = J();
  if (j.complained) return;
  j.complained = true;
  engine::Log::Error("Analytics journal: " + problem + "; analytics events of this run are kept in memory only");
}

OpenResult TryOpen(std::string& problem) {
  Journal& j = J();
  int rc = sqlite3_open_v2(j.file.c_str(), &j.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    problem = j.db ? sqlite3_errmsg(j.db) : sqlite3_errstr(rc);
    j.Close();
    return OpenResult::Unusable;
  }
  sqlite3_extended_result_codes(j.db, 1);
  sqlite3_busy_timeout(j.db, kBusyMillis);

  // With WAL a commit is in the log file when the insert returns, which is what a crash of the
  // process needs; without WAL every commit is synced.
  std::string mode;
  rc = engine::sqlite::Run(j.db, "PRAGMA journal_mode=WAL", &mode);
  const bool wal = rc == SQLITE_OK && mode == "wal";
  if (rc == SQLITE_OK) rc = engine::sqlite::Run(j.db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
  if (rc == SQLITE_OK) rc = engine::sqlite::Run(j.db, kSchema);
  if (rc == SQLITE_OK) rc = engine::sqlite::Run(j.db, kSetupSchema);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(j.db, kInsert, -1, &j.insert, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(j.db, kInsertSetup, -1, &j.insertSetup, nullptr);
  if (rc != SQLITE_OK) {
    problem = sqlite3_errmsg(j.db);
    // A table of some other shape also fails the prepare: the file is not our journal.
    const bool notOurs = engine::sqlite::MeansNotADatabase(rc) || (rc & 0xff) == SQLITE_ERROR;
    j.Close();
    return notOurs ? OpenResult::NotAJournal : OpenResult::Unusable;
  }
  if (sqlite3_db_readonly(j.db, "main") == 1) {
    problem = "the file can be read but not written";
    j.Close();
    return OpenResult::Unusable;
  }
  return OpenResult::Ok;
}

// Keeps a damaged journal for a person to look at instead of deleting what it still holds.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& problem) {
  auto target = engine::MoveAsideDamagedFile(file, problem);
  if (!target) return std::nullopt;
  // The write-ahead log of a file that is not a database is of no use to the fresh one.
  std::error_code ec;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file;
    side += suffix;
    std::filesystem::remove(side, ec);
  }
  return target;
}

// Opens the journal of the current data folder; true when it can be written. A folder that
// failed is not tried again until the data folder changes, so a broken disk costs one attempt.
bool EnsureOpen() {
  Journal& j = J();
  const std::filesystem::path& folder = engine::Application::dataFolder();
  if (j.attempted && folder == j.folder) return j.db != nullptr;
  j.Close();
  j.folder = folder;
  j.attempted = true;
  j.complained = false;
  if (folder.empty()) {
    Complain("no data folder is set");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    Complain("cannot create the folder " + folder.string() + " (" + ec.message() + ")");
    return false;
  }
  j.file = folder / AnalyticsJournal::kFileName;
  // Never opened through a link, into a file with another name elsewhere, or on a FIFO: the
  // events would land in another program's database or the settings, or the open would hang.
  for (const engine::UnsafeFile& found : engine::MoveAsideUnsafeFiles(j.file, "journal")) {
    if (!found.movedTo) {
      Complain(found.what + ", and it could not be moved aside (" + found.problem + ")");
      return false;
    }
    engine::Log::Error("Analytics journal: " + found.what + "; moved it to " + found.movedTo->string() +
                       (found.path == j.file ? " and started a fresh journal" : ""));
  }
  std::string problem;
  OpenResult result = TryOpen(problem);
  if (result == OpenResult::NotAJournal) {
    std::string moveProblem;
    const auto moved = MoveAside(j.file, moveProblem);
    if (!moved) {
      Complain(j.file.string() + " is not an analytics journal (" + problem + ") and could not be moved aside (" +
               moveProblem + ")");
      return false;
    }
    j.complained = true;
    engine::Log::Error("Analytics journal: " + j.file.string() + " is not an analytics journal (" + problem +
                       "); moved it to " + moved->string() + " and started a fresh journal");
    result = TryOpen(problem);
  }
  if (result != OpenResult::Ok) {
    Complain("cannot open " + j.file.string() + " (" + problem + ")");
    return false;
  }
  return true;
}

// An empty string_view may carry a null pointer, which SQLite would store as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8);
}

void Write(std::string_view network, std::string_view name) {
  Journal& j = J();
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  int rc = BindText(j.insert, 1, network);
  if (rc == SQLITE_OK) rc = BindText(j.insert, 2, name);
  if (rc == SQLITE_OK) rc = sqlite3_bind_double(j.insert, 3, now);
  if (rc == SQLITE_OK) rc = BindText(j.insert, 4, AnalyticsJournal::RunId());
  if (rc == SQLITE_OK) rc = sqlite3_step(j.insert);
  if (rc != SQLITE_DONE) Complain("cannot write to " + j.file.string() + " (" + sqlite3_errmsg(j.db) + ")");
  sqlite3_reset(j.insert);
  sqlite3_clear_bindings(j.insert);
}

void WriteSetup(const SetupRecord& record) {
  Journal& j = J();
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  int rc = BindText(j.insertSetup, 1, record.network);
  if (rc == SQLITE_OK) rc = BindText(j.insertSetup, 2, record.item);
  if (rc == SQLITE_OK) rc = BindText(j.insertSetup, 3, record.value);
  if (rc == SQLITE_OK) rc = sqlite3_bind_double(j.insertSetup, 4, now);
  if (rc == SQLITE_OK) rc = BindText(j.insertSetup, 5, AnalyticsJournal::RunId());
  if (rc == SQLITE_OK) rc = sqlite3_step(j.insertSetup);
  if (rc != SQLITE_DONE) Complain("cannot write to " + j.file.string() + " (" + sqlite3_errmsg(j.db) + ")");
  sqlite3_reset(j.insertSetup);
  sqlite3_clear_bindings(j.insertSetup);
}

std::string MakeRunId() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::random_device random;
  char tail[16];
  std::snprintf(tail, sizeof tail, "%08x", static_cast<unsigned>(random()));
  return std::string(stamp) + "-" + std::to_string(getpid()) + "-" + tail;
}

}  // namespace

void AnalyticsJournal::Record(std::string_view network, std::string_view name) {
  J().events.push_back({std::string(network), std::string(name)});
  if (EnsureOpen()) Write(network, name);
}

void AnalyticsJournal::RecordSetup(std::string_view network, std::string_view item, std::string_view value) {
  J().setup.push_back({std::string(network), std::string(item), std::string(value)});
  if (EnsureOpen()) WriteSetup(J().setup.back());
}

const std::vector<ForwardedEvent>& AnalyticsJournal::Forwarded() { return J().events; }

const std::vector<SetupRecord>& AnalyticsJournal::Setup() { return J().setup; }

void AnalyticsJournal::Mark() { J().markAt = J().events.size(); }

int AnalyticsJournal::CountSinceMark(std::string_view name) {
  const Journal& j = J();
  int flurry = 0;
  int plinth = 0;
  for (std::size_t i = j.markAt; i < j.events.size(); ++i) {
    const ForwardedEvent& e = j.events[i];
    if (e.name != name) continue;
    if (e.network == kFlurry) ++flurry;
    if (e.network == kPlinth) ++plinth;
  }
  return std::min(flurry, plinth);
}

const std::string& AnalyticsJournal::RunId() {
  static const std::string id = MakeRunId();
  return id;
}

std::filesystem::path AnalyticsJournal::File() { return J().db ? J().file : std::filesystem::path(); }

void AnalyticsJournal::Reset() {
  Journal& j = J();
  j.events.clear();
  j.setup.clear();
  j.markAt = 0;
  j.Close();
  j.folder.clear();
  j.file.clear();
  j.attempted = false;
  j.complained = false;
}

}  // namespace sdks
