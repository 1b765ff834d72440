/*
 * Forwards reads and writes of stored settings to the one store set by Bind. Without a store,
 * reads return the caller's default, HasKey is false and writes do nothing. The pointer is
 * borrowed: nothing here deletes the store.
 */
#include "engine/settings/prefs.h"

#include "engine/app/log.h"
#include "engine/settings/settings_store.h"
#include "engine/settings/stored_change.h"

namespace engine {

namespace {

SettingsStore* gStore = nullptr;
// Cleared by each Bind, so unbinding with null allows one new warning.
bool gWarnedUnbound = false;

// The bound store, or null after warning (once per unbound stretch) that nothing is kept.
SettingsStore* Store() {
  if (!gStore && !gWarnedUnbound) {
    gWarnedUnbound = true;
    Log::Warning("Prefs: no settings store is bound; reads give their defaults and writes are dropped");
  }
  return gStore;
}

}  // namespace

int32_t Prefs::GetInt(std::string_view key, int32_t def) {
  SettingsStore* store = Store();
  return store ? store->GetInt(key, def) : def;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
  // Noted before the store is looked up, so the key is reported even when the write is then
  // dropped.
  detail::NoteStoredWrite(key);
  if (SettingsStore* store = Store()) store->SetInt(key, value);
}

bool Prefs::HasKey(std::string_view key) {
  SettingsStore* store = Store();
  return store && store->HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
  detail::NoteStoredWrite(key);
  if (SettingsStore* store = Store()) store->DeleteKey(key);
}

void Prefs::DeleteAll() {
  if (SettingsStore* store = Store()) store->DeleteAll();
}

void Prefs::Save() {
  if (SettingsStore* store = Store()) store->Save();
}

void Prefs::Bind(SettingsStore* store) {
  gStore = store;
  gWarnedUnbound = false;
}

// Reads the pointer directly, so asking whether a store is bound logs no warning.
SettingsStore* Prefs::Bound() { return gStore; }

}  // namespace engine
