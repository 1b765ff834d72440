#pragma once
// One change of the stored settings that belongs together, such as a purchase (the item and the
// new balance) or a payout (the balance and the claim marker). Every Prefs write made while it is
// open is committed with the others when it closes, so a process killed half-way keeps all of
// them or none. When the outermost change closes and its writes are committed it logs one line,
// "Stored WHAT: KEY=VALUE ...", with each key written and the value the store now holds (absent
// for a deleted key); once the line is out the change is on disk. Nothing written: no line.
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

 private:
  SettingsStore* store_;
  bool outermost_;
  std::string what_;
};

namespace detail {
// Called by Prefs for every write, so that the open change can name the key.
void NoteStoredWrite(std::string_view key);
}  // namespace detail

}  // namespace engine
