/*
 * Groups settings writes into one store transaction and logs what they left behind. The
 * constructor begins a group on the bound store, NoteStoredWrite collects keys while a change is
 * open, and the destructor ends the group. Nested changes share the depth and the key list, so the
 * outermost reports for all.
 */
#include "engine/settings/stored_change.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/log.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"

namespace engine {

namespace {

int gDepth = 0;
std::vector<std::string> gKeys;  // written during the outermost change, first write first

}  // namespace

namespace detail {

void NoteStoredWrite(std::string_view key) {
  if (gDepth == 0) return;
  if (std::find(gKeys.begin(), gKeys.end(), key) == gKeys.end()) gKeys.emplace_back(key);
}

}  // namespace detail

StoredChange::StoredChange(std::string what)
    : store_(Prefs::Bound()), outermost_(gDepth == 0), began_(false), what_(std::move(what)) {
  if (outermost_) gKeys.clear();
  ++gDepth;
  began_ = store_ && store_->Begin();
}

StoredChange::~StoredChange() {
  --gDepth;
  // Called even when Begin failed, because the store counts that call too and refuses writes until
  // its matching End.
  const bool committed = store_ ? store_->End() : false;
  if (!outermost_) return;
  std::vector<std::string> keys;
  keys.swap(gKeys);
  if (!began_) {
    Log::Error("Not stored " + what_ + ": the settings could not be locked for it" +
               (store_ ? "" : " (no settings store is bound)") + "; nothing of it was written");
    return;
  }
  if (keys.empty() || !store_ || !committed) return;
  std::string line = "Stored " + what_ + ":";
  for (const std::string& key : keys) {
    line += ' ';
    line += key;
    line += '=';
    // Read after the commit: a key written as 5, then 7, shows once, as 7.
    line += store_->HasKey(key) ? std::to_string(store_->GetInt(key, 0)) : "absent";
  }
  if (store_->InMemory()) line += " (in memory only)";
  Log::Info(line);
}

}  // namespace engine
