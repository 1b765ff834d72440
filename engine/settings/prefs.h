#pragma once
// The stored settings as game code reaches them: one process-wide store, bound by the app.
// Main thread only. Until a store is bound, reads give the default and writes are dropped,
// with one warning the first time so that a missing Bind is noticed.
#include <cstdint>
#include <string_view>

namespace engine {

class SettingsStore;

class Prefs {
 public:
  static int32_t GetInt(std::string_view key, int32_t def = 0);
  static void SetInt(std::string_view key, int32_t value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

  // The caller keeps ownership and must Bind(nullptr) (or another store) before destroying it.
  static void Bind(SettingsStore* store);
  static SettingsStore* Bound();
};

}  // namespace engine
