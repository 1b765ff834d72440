#pragma once
// Answers kept in the data folder so that a later run asks the server only whether they changed:
// one SQLite file, one transaction per entry (a kill at any moment leaves every entry whole or
// absent), each body checked against its SHA-256 before use, at most `capBytes` of bodies
// (the entry kept longest ago goes first). Owned by the run that opens it; WebRequest reaches
// it through Current() for the requests that opt in (WebRequest::UseHttpCache). Main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

// One kept answer: the validators the server sent with it and its body.
struct CachedAnswer {
  std::string etag;
  std::string lastModified;
  std::vector<std::uint8_t> body;
};

class HttpCache {
 public:
  static constexpr const char* kFileName = "http-cache.sqlite3";
  static constexpr std::size_t kDefaultCapBytes = 16 * 1024 * 1024;

  // Opens (or creates) `file`. A file that cannot be used logs an error line and leaves the
  // cache closed: every lookup misses and nothing is kept, the requests go out as plain GETs.
  explicit HttpCache(std::filesystem::path file, std::size_t capBytes = kDefaultCapBytes);
  ~HttpCache();
  HttpCache(const HttpCache&) = delete;
  HttpCache& operator=(const HttpCache&) = delete;

  bool isOpen() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

  // The kept answer for `url` whose body still matches its hash; an entry that does not is
  // dropped (warning line) and reads as a miss.
  std::optional<CachedAnswer> Find(const std::string& url);
  // Keeps (or replaces) the answer for `url`, then drops the oldest entries until the bodies fit
  // the cap. An answer without validators, with a validator that is no plain header text, or with
  // a body larger than the cap is not kept (and any older entry for `url` goes).
  void Keep(const std::string& url, const CachedAnswer& answer);
  // Marks the entry as kept just now (the server confirmed it), so that it goes out last.
  void Touch(const std::string& url);
  void Drop(const std::string& url);
  // Bytes of the bodies kept; the URLs kept, oldest first.
  std::size_t keptBytes();
  std::vector<std::string> keptUrls();

  // The cache that opted-in requests use, or null (none opened, or switched off by --no-cache).
  static HttpCache* Current() { return current_; }
  // Makes `cache` the current one (null for none); the caller keeps it alive while it is.
  static void Use(HttpCache* cache) { current_ = cache; }

 private:
  bool Open(std::string& problem);
  void Close();
  bool Exec(const char* sql);
  void Complain(const std::string& what);

  std::filesystem::path file_;
  std::size_t capBytes_;
  sqlite3* db_ = nullptr;
  static inline HttpCache* current_ = nullptr;
};

// The SHA-256 of `bytes`, 32 bytes.
std::vector<std::uint8_t> Sha256(const std::vector<std::uint8_t>& bytes);

}  // namespace engine
