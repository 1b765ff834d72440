#pragma once
// One change of the stored settings that belongs together, such as a purchase (the item and the
// new balance) or a payout (the balance and the claim marker). Every Prefs write made while it is
// open is committed with the others when it closes, so a process killed half-way keeps all of
// them or none. When the outermost change closes and its writes are committed it logs one line,
// "Stored WHAT: KEY=VALUE ...", with each key written and the value the store now holds (absent
// for a deleted key); once the line is out the change is on disk. Nothing written: no line.
//
// The outermost change holds the settings' write lock from its start, so a balance read through
// Prefs after it began is the latest one and stays so until it closes: read, check and write the
// balance inside the change, never before it. A change that cannot begin (another program holds
// the lock past the store's wait, or no store is bound) has Began() false and refuses every write
// made while it is open; the caller gives up the whole purchase or payout and tells the player.
// It logs "Not stored WHAT: ..." when it closes.
// Main thread only; changes nest, and only the outermost one commits and logs.
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

class StoredChange {
 public:
  explicit StoredChange(std::string what);
  ~StoredChange();
  StoredChange(const StoredChange&) = delete;
  StoredChange& operator=(const StoredChange&) = delete;

  // True when the writes made while it is open will be kept together; false when none will be.
  bool Began() const { return began_; }

 private:
  SettingsStore* store_;
  bool outermost_;
  bool began_;
  std::string what_;
};

namespace detail {
// Called by Prefs for every write, so that the open change can name the key.
void NoteStoredWrite(std::string_view key);
}  // namespace detail

}  // namespace engine
