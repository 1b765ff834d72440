// What a purchase costs the settings store: its two writes (the item, the new balance) committed
// one by one, as one group, and as one group with its "Stored ..." line through Prefs, on a file
// in a fresh temporary data folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/app/data_folder.h"
#include "engine/app/log.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "engine/settings/stored_change.h"

namespace {

class Folder {
 public:
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path = engine::MakeTemporaryDataFolder();
};

void BM_PurchaseWritesOneByOne(benchmark::State& state) {
  Folder folder;
  engine::SettingsStore store(folder.path / "settings.sqlite3");
  int balance = 0;
  for (auto _ : state) {
    store.SetInt("Ambulance1", 1);
    store.SetInt("TotalStars", ++balance);
  }
}
BENCHMARK(BM_PurchaseWritesOneByOne);

void BM_PurchaseWritesAsOneGroup(benchmark::State& state) {
  Folder folder;
  engine::SettingsStore store(folder.path / "settings.sqlite3");
  int balance = 0;
  for (auto _ : state) {
    store.Begin();
    store.SetInt("Ambulance1", 1);
    store.SetInt("TotalStars", ++balance);
    store.End();
  }
}
BENCHMARK(BM_PurchaseWritesAsOneGroup);

void BM_PurchaseAsStoredChange(benchmark::State& state) {
  Folder folder;
  engine::SettingsStore store(folder.path / "settings.sqlite3");
  engine::Prefs::Bind(&store);
  engine::Log::ClearSinks();  // the line is built and logged, not printed
  int balance = 0;
  for (auto _ : state) {
    const engine::StoredChange change("purchase of Ambulance vehicle 1 for 1500");
    engine::Prefs::SetInt("Ambulance1", 1);
    engine::Prefs::SetInt("TotalStars", ++balance);
  }
  engine::Prefs::Bind(nullptr);
}
BENCHMARK(BM_PurchaseAsStoredChange);

}  // namespace
