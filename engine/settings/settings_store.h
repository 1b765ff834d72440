#pragma once
// Stored settings: 32-bit integers by text key in an SQLite file. Every write is committed
// before it returns, so a process that is killed keeps every write it was told had happened.
// Main thread only. A file that cannot be used never stops the game: it logs and the store
// runs in memory for this run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
 public:
  // Opens `file` or creates it (and its folder). A file that is not a valid settings database
  // is renamed to `<file>.corrupt-<unix time>[-<n>]` and a fresh store starts in its place; so is
  // anything in the place of the file or of its side files (-wal, -shm, -journal) that is not a
  // regular file with one name: a symbolic or hard link, a FIFO, socket, device or folder.
  explicit SettingsStore(std::filesystem::path file);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The stored value, or `defaultValue` when the key is absent or holds something that is not
  // a 32-bit integer (a hand-edited file; warned once per key).
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  // Committed when it returns: a crash of the process after this call does not lose it.
  void SetInt(std::string_view key, int32_t value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Moves the write-ahead log into the database file and syncs it, so that a power loss does
  // not lose writes either. Writes do not need it to survive a crash of the process.
  void Save();
  // Writes between Begin() and the matching End() are committed together by the outermost End():
  // a process killed in between keeps none of them, never half of a purchase. The outermost
  // Begin() takes the write lock at once (BEGIN IMMEDIATE), so reads in between see the latest
  // committed values and no other connection writes until End(): a read-modify-write inside
  // loses nothing to another game or tool on the same file. Another holder gets up to the busy
  // wait (about a second) to let go; when it does not, or the store has no database, Begin()
  // returns false (logged) and every write until the matching End() is refused, so the change
  // is made whole or not at all. Calls nest and answer as the outermost one did; a Save() inside
  // waits for the outermost End(). End() returns false when the writes could not be committed
  // (logged; they are rolled back) or the group never began.
  bool Begin();
  bool End();
  // Every readable entry, sorted by key (byte order); for tools and debugging.
  std::vector<std::pair<std::string, int32_t>> All() const;

  // The file asked for, even when the store had to fall back to memory.
  const std::filesystem::path& File() const { return file_; }
  // True when nothing written in this run will be kept after it.
  bool InMemory() const { return inMemory_; }

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
  enum class OpenResult { Ok, NotADatabase, Unusable };

  void OpenFile();
  bool MoveAsideForeignFiles();
  void OpenInMemoryCopy();
  void OpenInMemory(sqlite3* copyFrom);
  OpenResult TryOpen(std::string& problem);
  bool Prepare(std::string& problem);
  void DropStatements();
  void Close();
  void WarnBadValue(std::string_view key, const std::string& shown) const;
  bool Refused(const std::string& write) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  bool inMemory_ = false;
  bool wal_ = false;
  int depth_ = 0;          // open Begin() calls
  bool inTransaction_ = false;  // the outermost Begin() opened an SQLite transaction
  bool refusing_ = false;       // the outermost Begin() could not: writes are refused until its End()
  bool savePending_ = false;
  Statement get_, set_, has_, delete_, deleteAll_, all_;
  mutable std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace engine
