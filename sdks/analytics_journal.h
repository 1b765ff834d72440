#pragma once
// Every event that the stand-in analytics networks receive: kept in memory for tools and tests,
// and appended to the SQLite journal "analytics.sqlite3" in the data folder so that a person can
// query what the game logged. Main thread only.
//
// Each event is its own committed transaction (WAL), so a process that dies keeps every event it
// had recorded. A journal that cannot be used (no data folder, a folder that cannot be written,
// a full disk) logs one error line and the events live on in memory; the game never notices.
//
// The file holds two tables:
// - events(id, network TEXT, name TEXT, time REAL unix seconds, run TEXT): every event a network
//   received, e.g. sqlite3 analytics.sqlite3 "SELECT name, count(*) FROM events GROUP BY name";
// - setup(id, network TEXT, item TEXT, value TEXT, time REAL, run TEXT): what each network was
//   set up with when it was initialised (Flurry's API key, crash reporting, logging and log
//   level; the engine service's debug switch), e.g. "SELECT network, item, value FROM setup".
// A file that is not a journal is renamed to analytics.sqlite3.corrupt-<unix time> and a fresh
// one started; so is anything in the place of the file or of its side files (-wal, -shm,
// -journal) that is not a regular file with one name (a symbolic or hard link, a FIFO, socket,
// device or folder), by the same rule as the stored settings: never followed, never written
// through.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sdks {

struct ForwardedEvent {
  std::string network;  // AnalyticsJournal::kFlurry or kPlinth
  std::string name;
  friend bool operator==(const ForwardedEvent&, const ForwardedEvent&) = default;
};

// One setting a network was initialised with.
struct SetupRecord {
  std::string network;
  std::string item;
  std::string value;
  friend bool operator==(const SetupRecord&, const SetupRecord&) = default;
};

class AnalyticsJournal {
 public:
  static constexpr std::string_view kFlurry = "Flurry";
  static constexpr std::string_view kPlinth = "Plinth";
  static constexpr std::string_view kFileName = "analytics.sqlite3";

  // Called by the stand-in networks for every event they receive.
  static void Record(std::string_view network, std::string_view name);

  // Called by the stand-in networks for every setting they are initialised with.
  static void RecordSetup(std::string_view network, std::string_view item, std::string_view value);

  // Every event of this run (since the last Reset), in the order received.
  static const std::vector<ForwardedEvent>& Forwarded();
  // Every setting recorded this run (since the last Reset), in order.
  static const std::vector<SetupRecord>& Setup();
  // Starts a new window for CountSinceMark.
  static void Mark();
  // How many times both networks received `name` since the mark: the smaller of the two counts,
  // so an event that reached only one network does not count.
  static int CountSinceMark(std::string_view name);

  // The id written with every row of this process's events.
  static const std::string& RunId();
  // The file the journal writes to, or empty while it has none.
  static std::filesystem::path File();

  // Forgets the events and settings in memory and closes the file; the next event opens the journal of the
  // data folder current at that moment. For tests.
  static void Reset();
};

}  // namespace sdks
