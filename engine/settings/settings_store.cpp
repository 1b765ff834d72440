#include "engine/settings/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/app/log.h"
#include "engine/app/move_aside.h"
#include "engine/settings/sqlite_util.h"

namespace engine {

namespace {

using sqlite::MeansNotADatabase;
using sqlite::Run;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";

// Another copy of the game may hold the file for a moment; wait that long at most, never forever.
constexpr int kBusyMillis = 1000;

constexpr const char* kMemoryOnly = "; settings of this run are kept in memory only";

// The integrity check lists every damaged cell over many lines; the log line names the first.
std::string FirstFinding(const std::string& report) {
  std::size_t start = 0;
  while (start < report.size()) {
    const std::size_t end = std::min(report.find('\n', start), report.size());
    const std::string line = report.substr(start, end - start);
    if (!line.empty() && line.rfind("***", 0) != 0)
      return end < report.size() ? line + " (and more)" : line;
    start = end + 1;
  }
  return "damaged";
}

// An empty string_view may carry a null pointer, which SQLite would bind as NULL, not as "".
int BindKey(sqlite3_stmt* statement, std::string_view key) {
  return sqlite3_bind_text64(statement, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

// Statements are kept prepared; this returns one to its unbound state on every exit path.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// The column as a 32-bit value, or what it holds instead (for the warning).
std::optional<int32_t> ReadInt32(sqlite3_stmt* statement, int column, std::string& shown) {
  const int type = sqlite3_column_type(statement, column);
  if (type == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(statement, column);
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(value);
    shown = std::to_string(value);
  } else if (type == SQLITE_BLOB) {
    shown = "a blob";
  } else if (type == SQLITE_NULL) {
    shown = "NULL";
  } else {
    const auto* text = sqlite3_column_text(statement, column);
    shown = std::string(type == SQLITE_TEXT ? "text '" : "") + (text ? reinterpret_cast<const char*>(text) : "") +
            (type == SQLITE_TEXT ? "'" : "");
  }
  return std::nullopt;
}

sqlite3* OpenForReading(const char* name, int flags) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(name, &db, flags, nullptr) == SQLITE_OK &&
      Run(db, "SELECT count(*) FROM sqlite_schema") == SQLITE_OK)
    return db;
  sqlite3_close_v2(db);
  return nullptr;
}

// The file's absolute path, escaped for a file: URI.
std::string UriPath(const std::filesystem::path& file) {
  std::error_code ec;
  const std::string path = std::filesystem::absolute(file, ec).string();
  std::string escaped;
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      escaped += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    }
  }
  return escaped;
}

}  // namespace

void SettingsStore::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { OpenFile(); }

SettingsStore::~SettingsStore() { Close(); }

void SettingsStore::OpenFile() {
  const auto folder = file_.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      Log::Error("Settings: cannot create the folder " + folder.string() + " (" + ec.message() + ")" + kMemoryOnly);
      OpenInMemory(nullptr);
      return;
    }
  }

  if (!MoveAsideForeignFiles()) {
    OpenInMemory(nullptr);
    return;
  }

  std::string problem;
  OpenResult result = TryOpen(problem);
  if (result == OpenResult::NotADatabase) {
    std::string moveProblem;
    const auto moved = MoveAsideDamagedFile(file_, moveProblem);
    if (!moved) {
      Log::Error("Settings: " + file_.string() + " is not a usable settings database (" + problem +
                 ") and could not be moved aside (" + moveProblem + ")" + kMemoryOnly);
      OpenInMemory(nullptr);
      return;
    }
    Log::Error("Settings: " + file_.string() + " is not a usable settings database (" + problem + "); moved it to " +
               moved->string() + " and started a fresh store");
    result = TryOpen(problem);
  }
  if (result != OpenResult::Ok) {
    Log::Error("Settings: cannot open " + file_.string() + " (" + problem + ")" + kMemoryOnly);
    OpenInMemoryCopy();
    return;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    Log::Error("Settings: " + file_.string() + " can be read but not written" + kMemoryOnly);
    Close();
    OpenInMemoryCopy();
  }
}

// The store is never opened through a link or on something that is not a file of its own: SQLite
// would write into whatever a link points at (another program's database included), through a
// hard link into the other name's file too, and a FIFO in the file's place would hold the open
// forever. Whatever stands in the place of the store or of one of its side files is moved aside
// like a damaged file, and the store starts fresh.
bool SettingsStore::MoveAsideForeignFiles() {
  for (const UnsafeFile& found : MoveAsideUnsafeFiles(file_, "store")) {
    if (!found.movedTo) {
      Log::Error("Settings: " + found.what + ", and it could not be moved aside (" + found.problem + ")" +
                 kMemoryOnly);
      return false;
    }
    Log::Error("Settings: " + found.what + "; moved it to " + found.movedTo->string() +
               (found.path == file_ ? " and started a fresh store" : ""));
  }
  return true;
}

void SettingsStore::OpenInMemoryCopy() {
  // The player keeps what was stored when the file can still be read; only this run's changes
  // are lost. A file that cannot be read at all gives an empty store.
  sqlite3* source = OpenForReading(file_.c_str(), SQLITE_OPEN_READONLY);
  // In a folder it may not write to, SQLite cannot set up a WAL database's shared index;
  // reading the file as frozen still gives everything up to the last checkpoint.
  if (!source) source = OpenForReading(("file:" + UriPath(file_) + "?immutable=1").c_str(),
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  OpenInMemory(source);
  if (source) sqlite3_close_v2(source);
}

SettingsStore::OpenResult SettingsStore::TryOpen(std::string& problem) {
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    return OpenResult::Unusable;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyMillis);

  // In WAL mode a commit is in the log file once the call returns, which is all a crash of the
  // process needs; syncing (power loss) is left to Save(). Without WAL every commit is synced.
  std::string mode;
  rc = Run(db_, "PRAGMA journal_mode=WAL", &mode);
  wal_ = rc == SQLITE_OK && mode == "wal";
  if (rc == SQLITE_OK) rc = Run(db_, wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
  std::string check;
  if (rc == SQLITE_OK) rc = Run(db_, "PRAGMA quick_check", &check);
  if (rc == SQLITE_OK && check != "ok") {
    problem = "integrity check: " + FirstFinding(check);
    Close();
    return OpenResult::NotADatabase;
  }
  if (rc == SQLITE_OK) rc = Run(db_, kSchema);
  if (rc != SQLITE_OK) {
    problem = sqlite3_errmsg(db_);
    Close();
    return MeansNotADatabase(rc) ? OpenResult::NotADatabase : OpenResult::Unusable;
  }
  if (!Prepare(problem)) {
    // A database, but its prefs table has some other shape: not ours to use or to change.
    Close();
    return OpenResult::NotADatabase;
  }
  return OpenResult::Ok;
}

void SettingsStore::OpenInMemory(sqlite3* copyFrom) {
  inMemory_ = true;
  wal_ = false;
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
    Log::Error("Settings: cannot open an in-memory store either; settings read their defaults");
    Close();
    return;
  }
  sqlite3_extended_result_codes(db_, 1);
  if (copyFrom) {
    if (sqlite3_backup* backup = sqlite3_backup_init(db_, "main", copyFrom, "main")) {
      sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
    }
  }
  std::string problem;
  if (Run(db_, kSchema) == SQLITE_OK && Prepare(problem)) return;
  Close();
  if (copyFrom) {
    OpenInMemory(nullptr);  // the copy was unusable; an empty store still lets the game run
    return;
  }
  Log::Error("Settings: cannot set up an in-memory store (" + problem + "); settings read their defaults");
}

bool SettingsStore::Prepare(std::string& problem) {
  const auto prepare = [&](Statement& statement, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
      problem = sqlite3_errmsg(db_);
      sqlite3_finalize(raw);
      return false;
    }
    statement.reset(raw);
    return true;
  };
  const bool ok = prepare(get_, "SELECT value FROM prefs WHERE key = ?1") &&
                  prepare(set_,
                          "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value") &&
                  prepare(has_, "SELECT 1 FROM prefs WHERE key = ?1") &&
                  prepare(delete_, "DELETE FROM prefs WHERE key = ?1") &&
                  prepare(deleteAll_, "DELETE FROM prefs") &&
                  prepare(all_, "SELECT key, value FROM prefs ORDER BY key");
  if (!ok) DropStatements();
  return ok;
}

void SettingsStore::DropStatements() {
  for (Statement* statement : {&get_, &set_, &has_, &delete_, &deleteAll_, &all_}) statement->reset();
}

void SettingsStore::Close() {
  DropStatements();
  // A group still open when the store closes is committed: its writes were made, and a caller
  // that forgot End() must not lose them silently.
  if (db_ && inTransaction_ && !sqlite3_get_autocommit(db_)) Run(db_, "COMMIT");
  inTransaction_ = false;
  refusing_ = false;
  depth_ = 0;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SettingsStore::WarnBadValue(std::string_view key, const std::string& shown) const {
  if (!warnedKeys_.emplace(key).second) return;
  Log::Warning("Settings: '" + std::string(key) + "' holds " + shown +
               ", which is not a 32-bit integer; reading the default instead");
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  if (!get_) return defaultValue;
  sqlite3_stmt* statement = get_.get();
  ResetOnExit reset(statement);
  BindKey(statement, key);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return defaultValue;
  if (rc != SQLITE_ROW) {
    Log::Error("Settings: cannot read '" + std::string(key) + "' (" + sqlite3_errmsg(db_) + ")");
    return defaultValue;
  }
  std::string shown;
  if (const auto value = ReadInt32(statement, 0, shown)) return *value;
  WarnBadValue(key, shown);
  return defaultValue;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
  if (!set_ || (refusing_ && Refused("storing '" + std::string(key) + "' = " + std::to_string(value)))) return;
  sqlite3_stmt* statement = set_.get();
  ResetOnExit reset(statement);
  BindKey(statement, key);
  sqlite3_bind_int64(statement, 2, value);
  if (sqlite3_step(statement) != SQLITE_DONE) {
    Log::Error("Settings: cannot store '" + std::string(key) + "' = " + std::to_string(value) + " (" +
               sqlite3_errmsg(db_) + ")");
    return;
  }
  if (const auto it = warnedKeys_.find(key); it != warnedKeys_.end()) warnedKeys_.erase(it);
}

bool SettingsStore::HasKey(std::string_view key) const {
  if (!has_) return false;
  sqlite3_stmt* statement = has_.get();
  ResetOnExit reset(statement);
  BindKey(statement, key);
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::Error("Settings: cannot look up '" + std::string(key) + "' (" + sqlite3_errmsg(db_) + ")");
  return rc == SQLITE_ROW;
}

void SettingsStore::DeleteKey(std::string_view key) {
  if (!delete_ || (refusing_ && Refused("deleting '" + std::string(key) + "'"))) return;
  sqlite3_stmt* statement = delete_.get();
  ResetOnExit reset(statement);
  BindKey(statement, key);
  if (sqlite3_step(statement) != SQLITE_DONE)
    Log::Error("Settings: cannot delete '" + std::string(key) + "' (" + sqlite3_errmsg(db_) + ")");
}

void SettingsStore::DeleteAll() {
  if (!deleteAll_ || (refusing_ && Refused("deleting all settings"))) return;
  ResetOnExit reset(deleteAll_.get());
  if (sqlite3_step(deleteAll_.get()) != SQLITE_DONE)
    Log::Error(std::string("Settings: cannot delete all settings (") + sqlite3_errmsg(db_) + ")");
}

void SettingsStore::Save() {
  if (!db_ || inMemory_ || !wal_) return;  // without WAL every commit was already synced
  if (depth_ > 0) {
    savePending_ = true;  // a checkpoint cannot run inside the open transaction
    return;
  }
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK)
    Log::Warning("Settings: could not sync " + file_.string() + " (" + sqlite3_errmsg(db_) +
                 "); every write is still kept in its log");
}

bool SettingsStore::Begin() {
  if (depth_++ > 0) return !refusing_;
  if (!db_) {
    refusing_ = true;
    Log::Error("Settings: cannot start a group of writes (no database); none of its writes are made");
    return false;
  }
  // IMMEDIATE takes the write lock now, so the reads inside see the latest commit and the writes
  // inside cannot fail on a lock half-way.
  const int rc = Run(db_, "BEGIN IMMEDIATE");
  inTransaction_ = rc == SQLITE_OK;
  refusing_ = !inTransaction_;
  if (refusing_)
    Log::Error(std::string("Settings: cannot start a group of writes (") + sqlite3_errmsg(db_) +
               "); none of its writes are made");
  return inTransaction_;
}

bool SettingsStore::End() {
  if (depth_ == 0) {
    Log::Warning("Settings: End() without Begin(); ignored");
    return false;
  }
  if (--depth_ > 0) return !refusing_;
  if (refusing_) {
    refusing_ = false;
    return false;
  }
  if (!db_) return false;
  bool ok = true;
  if (inTransaction_) {
    inTransaction_ = false;
    if (Run(db_, "COMMIT") != SQLITE_OK) {
      Log::Error(std::string("Settings: cannot commit a group of writes (") + sqlite3_errmsg(db_) +
                 "); they are rolled back");
      if (!sqlite3_get_autocommit(db_)) Run(db_, "ROLLBACK");
      ok = false;
    }
  }
  if (savePending_) {
    savePending_ = false;
    Save();
  }
  return ok;
}

// A write inside a group that could not begin would be committed on its own: half a purchase.
bool SettingsStore::Refused(const std::string& write) const {
  Log::Error("Settings: " + write + " is not made: its group of writes could not start");
  return true;
}

std::vector<std::pair<std::string, int32_t>> SettingsStore::All() const {
  std::vector<std::pair<std::string, int32_t>> entries;
  if (!all_) return entries;
  sqlite3_stmt* statement = all_.get();
  ResetOnExit reset(statement);
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, 0));
    std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    std::string shown;
    if (const auto value = ReadInt32(statement, 1, shown))
      entries.emplace_back(std::move(key), *value);
    else
      WarnBadValue(key, shown);
  }
  if (rc != SQLITE_DONE) Log::Error(std::string("Settings: cannot list the settings (") + sqlite3_errmsg(db_) + ")");
  return entries;
}

}  // namespace engine
