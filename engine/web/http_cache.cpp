/*
 * Stores web answers in a SQLite table and gives them back only after checking them. Find()
 * rechecks size, hash and validators and drops an entry that fails; Keep() writes an entry and
 * evicts old ones within one transaction. Age is a counter in the stamp column, raised by Keep()
 * and Touch(), so the order does not depend on the clock. When Open() fails, db_ stays null and
 * the public operations turn into misses or no-ops.
 */
#include "engine/web/http_cache.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "engine/app/log.h"
#include "engine/app/move_aside.h"

namespace engine {

namespace {

// A prepared statement that finalizes itself.
class Statement {
 public:
  // A failed prepare or bind leaves ok_ false for good, so callers can bind without checking and
  // look only at what Step() returns.
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return ok_; }
  sqlite3_stmt* get() const { return s_; }
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary may be bound, as Keep() does with
  // the hash.
  void Text(int index, const std::string& text) { Check(sqlite3_bind_text64(s_, index, text.c_str(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8)); }
  void Blob(int index, const std::vector<std::uint8_t>& bytes) {
    // SQLite binds a null pointer as NULL, which the NOT NULL columns refuse, and data() of an
    // empty vector may be null. A non-null pointer with length 0 stores an empty blob.
    static const std::uint8_t none = 0;
    Check(sqlite3_bind_blob64(s_, index, bytes.empty() ? &none : bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  }
  void Int(int index, sqlite3_int64 value) { Check(sqlite3_bind_int64(s_, index, value)); }
  // SQLITE_ROW, SQLITE_DONE, or an error code (also when a bind failed).
  int Step() { return ok_ ? sqlite3_step(s_) : SQLITE_ERROR; }
  std::string ColumnText(int column) const {
    const auto* text = sqlite3_column_text(s_, column);
    // The byte count is asked for after the text, since fetching the text may convert the value
    // and change its length.
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(s_, column))) : std::string();
  }
  std::vector<std::uint8_t> ColumnBlob(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(s_, column));
    return bytes ? std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(s_, column)) : std::vector<std::uint8_t>();
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) ok_ = false;
  }
  sqlite3_stmt* s_ = nullptr;
  bool ok_ = false;
};

// A validator goes back to the server as a header line: nothing that could end or bend it.
bool IsPlainHeaderText(const std::string& value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    // Where char is signed, a byte such as 0xE9 would compare as -23 and be taken for a control
    // character; as unsigned it is 233 and passes.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

// The size column repeats the body's length so that totals can be summed without loading bodies,
// and Find() can spot a body of the wrong length.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    " url TEXT PRIMARY KEY, etag TEXT NOT NULL, lastModified TEXT NOT NULL,"
    " sha256 BLOB NOT NULL, size INTEGER NOT NULL, body BLOB NOT NULL, stamp INTEGER NOT NULL)";

}  // namespace

std::vector<std::uint8_t> Sha256(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> digest(32);
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 || length != 32)
    digest.clear();  // matches no stored hash: the entry is dropped, never trusted
  return digest;
}

HttpCache::HttpCache(std::filesystem::path file, std::size_t capBytes) : file_(std::move(file)), capBytes_(capBytes) {
  std::string problem;
  if (Open(problem)) return;
  // A failed sqlite3_open_v2 can still leave a handle behind; closing it makes isOpen() false.
  Close();
  Log::Error("HTTP cache: cannot open " + file_.string() + " (" + problem + "); downloads are not kept");
}

HttpCache::~HttpCache() {
  // Another cache may have been made current since; that one stays registered.
  if (current_ == this) current_ = nullptr;
  Close();
}

void HttpCache::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool HttpCache::Open(std::string& problem) {
  // Never opened through a link, into a file with another name elsewhere, or on a FIFO.
  for (const UnsafeFile& found : MoveAsideUnsafeFiles(file_, "HTTP cache")) {
    if (!found.movedTo) {
      problem = found.what + ", and it could not be moved aside (" + found.problem + ")";
      return false;
    }
    Log::Error("HTTP cache: " + found.what + "; moved it to " + found.movedTo->string());
  }
  // The second attempt happens only after a damaged file was moved aside, and its failure is
  // final, so a fresh file is never moved as well.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
        SQLITE_OK) {
      problem = db_ ? sqlite3_errmsg(db_) : "out of memory";
      return false;
    }
    sqlite3_busy_timeout(db_, 1000);
    // SQLite reads the file's content lazily, so a file that is no database usually shows up here
    // and not at the open above.
    if (Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") && Exec(kSchema)) return true;
    problem = sqlite3_errmsg(db_);
    // Other errors, such as a lock held past the 1000 ms timeout, say nothing against the content,
    // so the file stays where it is. Message and code are read before Close() discards them.
    const bool notACache = sqlite3_errcode(db_) == SQLITE_NOTADB || sqlite3_errcode(db_) == SQLITE_CORRUPT;
    Close();
    if (!notACache || attempt > 0) return false;
    // Only kept downloads are lost: they are fetched again.
    std::string moveProblem;
    const auto moved = MoveAsideDamagedFile(file_, moveProblem);
    if (!moved) {
      problem += ", and it could not be moved aside (" + moveProblem + ")";
      return false;
    }
    Log::Error("HTTP cache: " + file_.string() + " is not an HTTP cache (" + problem + "); moved it to " +
               moved->string() + " and started a fresh one");
  }
  return false;
}

bool HttpCache::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void HttpCache::Complain(const std::string& what) {
  // sqlite3_errmsg describes the latest call on the connection, so complain before making another
  // one.
  Log::Warning("HTTP cache: " + what + " (" + (db_ ? sqlite3_errmsg(db_) : "closed") + ")");
}

std::optional<CachedAnswer> HttpCache::Find(const std::string& url) {
  if (!db_) return std::nullopt;
  Statement find(db_, "SELECT etag, lastModified, sha256, size, body FROM entries WHERE url = ?1");
  find.Text(1, url);
  const int rc = find.Step();
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    Complain("cannot read the entry of " + url);
    return std::nullopt;
  }
  // Result columns count from 0 while bound parameters count from 1: column 4 is the body, column
  // 2 its hash.
  CachedAnswer answer{find.ColumnText(0), find.ColumnText(1), find.ColumnBlob(4)};
  const std::vector<std::uint8_t> hash = find.ColumnBlob(2);
  const sqlite3_int64 size = sqlite3_column_int64(find.get(), 3);
  // The cheap length check comes first and spares hashing a body of the wrong size. The validator
  // rules match those in Keep(), applied again because the file may have changed since.
  if (size != static_cast<sqlite3_int64>(answer.body.size()) || Sha256(answer.body) != hash ||
      (answer.etag.empty() && answer.lastModified.empty()) || !IsPlainHeaderText(answer.etag) ||
      !IsPlainHeaderText(answer.lastModified)) {
    Log::Warning("HTTP cache: the kept answer of " + url + " is damaged; dropped it");
    Drop(url);
    return std::nullopt;
  }
  return answer;
}

void HttpCache::Keep(const std::string& url, const CachedAnswer& answer) {
  if (!db_) return;
  if ((answer.etag.empty() && answer.lastModified.empty()) || !IsPlainHeaderText(answer.etag) ||
      !IsPlainHeaderText(answer.lastModified) || answer.body.size() > capBytes_) {
    Drop(url);
    return;
  }
  // Takes the write lock up front, so waiting for another writer happens here and not halfway
  // through the changes.
  if (!Exec("BEGIN IMMEDIATE")) {
    Complain("cannot keep " + url);
    return;
  }
  bool ok = false;
  {
    // The new stamp is one above the highest: with stamps 1, 2 and 3 it is 4, and in an empty
    // table it is 1.
    Statement put(db_,
                  "INSERT OR REPLACE INTO entries(url, etag, lastModified, sha256, size, body, stamp)"
                  " VALUES(?1, ?2, ?3, ?4, ?5, ?6, (SELECT COALESCE(MAX(stamp), 0) + 1 FROM entries))");
    put.Text(1, url);
    put.Text(2, answer.etag);
    put.Text(3, answer.lastModified);
    put.Blob(4, Sha256(answer.body));
    put.Int(5, static_cast<sqlite3_int64>(answer.body.size()));
    put.Blob(6, answer.body);
    ok = put.Step() == SQLITE_DONE;
  }
  // Oldest out until the bodies fit; the entry just kept is the newest, and fits on its own.
  while (ok) {
    Statement total(db_, "SELECT COALESCE(SUM(size), 0) FROM entries");
    if (total.Step() != SQLITE_ROW) {
      ok = false;
      break;
    }
    // With a cap of 100 and bodies of 60, 30 and a new 40, the total of 130 evicts the 60; the
    // next pass finds 70 and stops.
    if (static_cast<std::size_t>(sqlite3_column_int64(total.get(), 0)) <= capBytes_) break;
    ok = Exec("DELETE FROM entries WHERE stamp = (SELECT MIN(stamp) FROM entries)");
  }
  if (ok && Exec("COMMIT")) return;
  // Logged before the rollback, which would replace the error message. The rollback also brings
  // back an entry that was being replaced.
  Complain("cannot keep " + url);
  Exec("ROLLBACK");
}

void HttpCache::Touch(const std::string& url) {
  if (!db_) return;
  // A URL with no entry matches no row, which still ends in SQLITE_DONE and so passes without a
  // warning.
  Statement touch(db_, "UPDATE entries SET stamp = (SELECT COALESCE(MAX(stamp), 0) + 1 FROM entries) WHERE url = ?1");
  touch.Text(1, url);
  if (touch.Step() != SQLITE_DONE) Complain("cannot mark " + url + " as fresh");
}

void HttpCache::Drop(const std::string& url) {
  if (!db_) return;
  Statement drop(db_, "DELETE FROM entries WHERE url = ?1");
  drop.Text(1, url);
  if (drop.Step() != SQLITE_DONE) Complain("cannot drop the entry of " + url);
}

std::size_t HttpCache::keptBytes() {
  if (!db_) return 0;
  // Counts bodies only, as the cap does; the file itself is larger. A failed read gives 0, like an
  // empty cache.
  Statement total(db_, "SELECT COALESCE(SUM(size), 0) FROM entries");
  return total.Step() == SQLITE_ROW ? static_cast<std::size_t>(sqlite3_column_int64(total.get(), 0)) : 0;
}

std::vector<std::string> HttpCache::keptUrls() {
  std::vector<std::string> urls;
  if (!db_) return urls;
  // Ascending stamps give the order in which Keep() would evict.
  Statement list(db_, "SELECT url FROM entries ORDER BY stamp");
  while (list.Step() == SQLITE_ROW) urls.push_back(list.ColumnText(0));
  return urls;
}

}  // namespace engine
