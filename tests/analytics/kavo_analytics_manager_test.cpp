// The analytics manager: creation order, the events it logs by itself, the forming and
// forwarding of names, single instance, and the journal the forwarded events end up in.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/kavo_analytics_manager.h"
#include "analytics/kavo_analytics_server_controller.h"
#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/resources/resources.h"
#include "package/kavo_logs_manager.h"
#include "sdks/analytics_journal.h"
#include "sdks/flurry_analytics.h"
#include "sdks/plinth_analytics.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace kavo;
using E = KavoAnalyticsEvent;
using sdks::AnalyticsJournal;

// A fresh data folder per test, so that every journal starts empty; removed afterwards.
class DataFolder {
 public:
  // The process id keeps parallel test processes apart and the counter keeps tests within one
  // process apart: the folders of one process end in "-0", "-1" and so on.
  DataFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("kavo-analytics-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a run that was cut short may have left a folder of this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    previous_ = engine::Application::dataFolder();
    engine::Application::SetDataFolder(path_);
    // Only after the switch, so that the journal starts afresh in the new folder.
    AnalyticsJournal::Reset();
  }
  ~DataFolder() {
    // The journal is reset while its folder is still there and still the current one; only then is
    // the old folder restored and this one deleted.
    AnalyticsJournal::Reset();
    engine::Application::SetDataFolder(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Names that reached both networks, in order; an event that reached only one is a fault.
std::vector<std::string> SentNames() {
  // Splits the forwarded events by network and compares the two lists whole, so a missing, extra
  // or reordered event on either side fails the calling test. The names run from the journal's
  // last Reset.
  std::vector<std::string> flurry, plinth;
  for (const auto& e : AnalyticsJournal::Forwarded())
    (e.network == AnalyticsJournal::kFlurry ? flurry : plinth).push_back(e.name);
  EXPECT_EQ(flurry, plinth) << "both networks get every event";
  return flurry;
}

// The event the manager sends by itself on the first frame. It carries the application's
// identifier, unlike a logged E::GameLaunch, which goes out as plain "GameLaunch".
std::string LaunchEvent() { return "GameLaunch-" + engine::Application::identifier(); }

class AnalyticsTest : public rescue::testing::EngineTest {
 protected:
  // The event surface on the values set with the scene: the configuration (offline, so the
  // built-in copy) is one that leaves them alone.
  AnalyticsTest() {
    KavoAnalyticsServerController::Instance().Reset();
    engine::Resources::Override("AnalyticsData", std::string(R"({"AnalyticsEnabled": false})"));
  }
  ~AnalyticsTest() override {
    // Overrides outlast the test that made them, and the end-to-end journal test below needs the
    // real built-in document.
    engine::Resources::ClearOverrides();
    KavoAnalyticsServerController::Instance().Reset();
  }
  // The splash scene: the log gate (on) and the manager.
  KavoAnalyticsManager& Build(bool debugMode = false) {
    engine.CreateScene("Splash", [&](engine::Scene& s) {
      s.CreateObject("KavoLogsManager").AddComponent<KavoLogsManager>()._DebugLog = true;
      manager = &s.CreateObject("KavoAnalyticsManager").AddComponent<KavoAnalyticsManager>();
      // Set before the manager wakes; tests may also change it later on the live manager.
      manager->_DebugMode = debugMode;
    });
    return *manager;
  }
  // Past the first frame, with the launch event out of the way.
  KavoAnalyticsManager& Started(bool debugMode = false) {
    Build(debugMode);
    // The first frame sends the launch event. The reset and the mark must follow it, or each list
    // of sent names would begin with the launch.
    Frames(1);
    AnalyticsJournal::Reset();
    log->Mark();
    return *manager;
  }

  // Built after the inherited engine and destroyed before it, so the previous data folder is
  // already back when the engine goes.
  DataFolder folder;
  KavoAnalyticsManager* manager = nullptr;
};

// ---------------------------------------------------------------- names

struct NameCase {
  const char* what;
  std::function<std::string(KavoAnalyticsManager&)> run;  // the name formed, or the one sent
  std::string want;
};

// Calls the static function directly, so nothing is sent; the manager passed to a row's `run` goes
// unused here.
std::string Formed(E e, std::int64_t n) { return KavoAnalyticsManager::getStringFromEventType(e, n); }
// Turns a logging call into a row's `run`: it makes the call, reads what reached the networks and
// empties the journal for the next row. The call is captured by value because the row outlives
// this function's parameter.
std::function<std::string(KavoAnalyticsManager&)> Sent(std::function<void(KavoAnalyticsManager&)> log) {
  return [log](KavoAnalyticsManager& m) {
    log(m);
    const auto names = SentNames();
    AnalyticsJournal::Reset();
    // Exactly one event is expected. None or two come back as "0 events" or "2 events", which
    // match no wanted name, while an event with an empty name still comes back as "".
    return names.size() == 1 ? names[0] : std::to_string(names.size()) + " events";
  };
}
// The label is built from the source text of the arguments, for example "E::PlayBtn with 3", so a
// failing row names itself.
#define FORMED(e, n, want) NameCase{#e " with " #n, [](KavoAnalyticsManager&) { return Formed(e, n); }, want}
// The commas between the arguments of `call` do no harm, because they stand inside its own
// parentheses.
#define SENT(call, want) NameCase{#call, Sent([](KavoAnalyticsManager& m) { m.call; }), want}

TEST_F(AnalyticsTest, EventNamesAreFormedAndSentAsTheNetworksExpect) {
  KavoAnalyticsManager& m = Started();
  // Forming keeps the sign and sending drops it: -5 is formed as "level--5-play" but sent as
  // "level-5-play". INT_MIN has no positive counterpart in int, so its row needs the wider number
  // that the forming function takes. Events without a number in their name ignore it, and values
  // outside the enumeration, such as 30 and -1, give "unrecognized".
  const std::vector<NameCase> cases = {
      FORMED(E::GameLaunch, 3, "GameLaunch"),
      FORMED(E::PlayBtn, 3, "play-btn-click"),
      FORMED(E::SettingsBtn, 3, "settings-btn-click"),
      FORMED(E::RateUsBtn, 3, "rateus-btn-click"),
      FORMED(E::RateUsInGame, 3, "rateus-in-game"),
      FORMED(E::RateUsYes, 3, "rateus-yes"),
      FORMED(E::RateUsNo, 3, "rateus-no"),
      FORMED(E::MoreGamesBtn, 3, "moregames-btn-click"),
      FORMED(E::ExitBtn, 3, "exit-btn-click"),
      FORMED(E::HelpBtn, 3, "help-ban-click"),
      FORMED(E::ShopOpen, 3, "shop-open"),
      FORMED(E::WatchVideoUnlockLvl, 3, "watch-video-UnlcokLVL"),
      FORMED(E::WatchVideoEarnCoins, 3, "watch-video-EarnCoins"),
      FORMED(E::PlayerPurchased, 3, "player-3-purchased"),
      FORMED(E::PlayerSelect, 3, "player-3-selected"),
      FORMED(E::VehiclePurchased, 3, "vehicle-3-purchased"),
      FORMED(E::VehicleSelect, 3, "vehicle-3-selected"),
      FORMED(E::WeaponPurchased, 3, "weapon-3-purchased"),
      FORMED(E::WeaponSelect, 3, "weapon-3-selected"),
      FORMED(E::ToolPurchased, 3, "tool-3-purchased"),
      FORMED(E::ToolSelect, 3, "tool-3-selected"),
      FORMED(E::ItemPurchased, 3, "item-3-purchased"),
      FORMED(E::ItemSelect, 3, "item-3-selected"),
      FORMED(E::LevelPlay, 3, "level-3-play"),
      FORMED(E::LevelFailed, 3, "level-3-failed"),
      FORMED(E::LevelComplete, 3, "level-3-complete"),
      FORMED(E::GameModeSelected, 3, "gamemode-3-selected"),
      FORMED(E::OnApplicationPause, 3, "OnApplicationPause"),
      FORMED(E::OnApplicationResume, 3, "OnApplicationResume"),
      FORMED(E::OnApplicationQuit, 3, "OnApplicationQuit"),
      FORMED(E::LevelPlay, -5, "level--5-play"),
      FORMED(E::LevelComplete, 0, "level-0-complete"),
      FORMED(static_cast<E>(30), 1, "unrecognized"),
      FORMED(static_cast<E>(-1), 1, "unrecognized"),
      SENT(LogEvent(E::LevelPlay, 5), "level-5-play"),
      SENT(LogEvent(E::LevelPlay, -5), "level-5-play"),
      SENT(LogEvent(E::LevelFailed, INT_MIN), "level-2147483648-failed"),
      SENT(LogEvent(E::RateUsNo, 7), "rateus-no"),
      SENT(LogEvent(E::PlayerSelect), "player-0-selected"),
      SENT(LogEvent(E::GameLaunch), "GameLaunch"),
      SENT(LogEvent(static_cast<E>(99), 2), "unrecognized"),
      SENT(LogEvent("mode_1_level_4_fail"), "mode_1_level_4_fail"),
      SENT(LogEvent(""), ""),
  };
  for (const NameCase& c : cases) EXPECT_EQ(c.run(m), c.want) << c.what;
}

// ---------------------------------------------------------------- creation and the app's events

// Logs in its Awake, which in the splash scene runs before the manager's own.
class EarlyLogger : public engine::Component {
 public:
  // Instance() has to find the manager in the scene although its own Awake has not run; LogEvent
  // is then called on a manager that is not set up yet.
  void Awake() override { KavoAnalyticsManager::Instance()->LogEvent("too-early"); }
};

TEST_F(AnalyticsTest, EventsBeforeTheManagersCreationAreDroppedWithAnError) {
  engine.CreateScene("Splash", [&](engine::Scene& s) {
    s.CreateObject("KavoLogsManager").AddComponent<KavoLogsManager>()._DebugLog = true;
    // Must stay ahead of the manager: components wake in the order they were created, and after
    // the manager this event would no longer be early.
    s.CreateObject("early").AddComponent<EarlyLogger>();
    manager = &s.CreateObject("KavoAnalyticsManager").AddComponent<KavoAnalyticsManager>();
  });
  EXPECT_TRUE(SentNames().empty());
  // An ASSERT, because the search below is dereferenced without a check for the end.
  ASSERT_EQ(LogCount("LOAD SPLASH SCREEN ANALYTICS NOT WORKING..."), 1);
  const auto lines = log->Lines();
  const auto error = std::find_if(lines.begin(), lines.end(),
                                  [](auto& l) { return l.text.find("LOAD SPLASH") != std::string::npos; });
  EXPECT_EQ(error->text, "KavoLogsManager: KavoAnalyticsManager: LOAD SPLASH SCREEN ANALYTICS NOT WORKING...");
  EXPECT_EQ(error->level, engine::LogLevel::Error);

  EXPECT_EQ(KavoAnalyticsManager::Instance(), manager) << "the manager found early is the one that stays";
  manager->LogEvent("after");
  EXPECT_EQ(SentNames(), std::vector<std::string>{"after"});
}

TEST_F(AnalyticsTest, FirstFrameSendsTheLaunchEventOnce) {
  Build();
  EXPECT_TRUE(SentNames().empty()) << "nothing before the first frame";
  // Three frames, so that a launch event sent on every frame would appear three times.
  Frames(3);
  EXPECT_EQ(SentNames(), std::vector<std::string>{LaunchEvent()});
}

TEST_F(AnalyticsTest, PauseResumeAndQuitAreSent) {
  Started();
  engine.SendApplicationPause(true);
  engine.SendApplicationPause(false);
  engine.SendApplicationQuit();
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"OnApplicationPause", "OnApplicationResume", "OnApplicationQuit"}));
}

TEST_F(AnalyticsTest, DebugModeAddsOneLinePerEventAndTheEventIsSentEitherWay) {
  KavoAnalyticsManager& m = Started(true);
  m.LogEvent(E::ShopOpen);
  EXPECT_EQ(LogCount("KavoLogsManager: KavoAnalyticsManager: KavoAnalytics EVENT: shop-open"), 1);
  // Changed on the live manager: the switch is looked at for each event and not just at creation.
  m._DebugMode = false;
  m.LogEvent(E::ExitBtn);
  EXPECT_FALSE(LogHas("KavoAnalytics EVENT: exit-btn-click"));
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"shop-open", "exit-btn-click"}));
}

TEST_F(AnalyticsTest, DisabledAnalyticsAreReportedButEventsStillGoOut) {
  KavoAnalyticsManager& m = Started();
  EXPECT_FALSE(m.ShouldProceedForAnalytics());
  EXPECT_EQ(LogCount("KavoLogsManager: KavoAnalyticsManager: Analytics are disabled From Server"), 1);
  m.LogEvent(E::PlayBtn);
  EXPECT_EQ(SentNames(), std::vector<std::string>{"play-btn-click"});
  m._AnalyticsEnabled = true;
  EXPECT_TRUE(m.ShouldProceedForAnalytics());
  // Still 1: asking while analytics are on adds no further line.
  EXPECT_EQ(LogCount("Analytics are disabled From Server"), 1);
}

// ---------------------------------------------------------------- single instance

TEST_F(AnalyticsTest, ASecondManagerDestroysItselfAndSendsNoSecondLaunch) {
  KavoAnalyticsManager& first = Build();
  // Created before any frame has run, so a second manager that stayed would send its own launch
  // event in the frames below.
  engine::Ref<engine::GameObject> second =
      &engine.Instantiate("Second", [](engine::GameObject& o) { o.AddComponent<KavoAnalyticsManager>(); });
  Frames(2);
  EXPECT_FALSE(second.Alive());
  EXPECT_EQ(KavoAnalyticsManager::Instance(), &first);
  EXPECT_EQ(AnalyticsJournal::CountSinceMark(LaunchEvent()), 1);
}

TEST_F(AnalyticsTest, TheManagerSurvivesSceneLoadsAndADestroyedOneIsNotReturned) {
  engine.RegisterScene("MainMenu", [](engine::Scene& s) { s.CreateObject("menu"); });
  KavoAnalyticsManager& m = Build();
  engine.LoadScene("MainMenu");
  Frames(1);
  EXPECT_EQ(KavoAnalyticsManager::Instance(), &m);
  engine.Destroy(&m.gameObject());
  // Checked twice: right after the call, while the destruction may still be pending, and again
  // once a frame has passed.
  EXPECT_EQ(KavoAnalyticsManager::Instance(), nullptr);
  Frames(1);
  EXPECT_EQ(KavoAnalyticsManager::Instance(), nullptr);
}

// ---------------------------------------------------------------- the journal

std::map<std::string, std::vector<std::string>> JournalRows(const std::filesystem::path& file) {
  // Opens the file through its own read-only connection, so the result shows what was really
  // written and not what the journal remembers. Ordering by id keeps each network's events in the
  // order they were stored.
  std::map<std::string, std::vector<std::string>> byNetwork;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT network, name, run FROM events ORDER BY id", -1, &q, nullptr), SQLITE_OK);
  // If the statement could not be prepared, `q` is still null: the loop is skipped, and finalizing
  // null does nothing.
  while (q && sqlite3_step(q) == SQLITE_ROW) {
    byNetwork[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))].push_back(
        reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
    // Every row must carry the id of this run, so rows from another run would be noticed.
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 2)), AnalyticsJournal::RunId());
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  return byNetwork;
}

TEST(AnalyticsJournalEndToEndTest, EveryForwardedEventIsInTheFileAfterTheEngineIsGone) {
  // Outside the inner block, so the folder outlives the engine and the file can be read once the
  // engine is gone.
  DataFolder folder;
  {
    engine::Engine engine;
    engine.CreateScene("Splash", [](engine::Scene& s) {
      s.CreateObject("KavoAnalyticsManager").AddComponent<KavoAnalyticsManager>();
    });
    engine.RunFrames(2, 1.0 / 60);
    KavoAnalyticsManager::Instance()->LogEvent(E::LevelPlay, 4);
    engine.SendApplicationQuit();
  }
  const std::vector<std::string> want{LaunchEvent(), "level-4-play", "OnApplicationQuit"};
  const auto rows = JournalRows(folder.path() / "analytics.sqlite3");
  // Stops here if a network is missing, because at() would throw.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at("Flurry"), want);
  // The built-in document enables analytics: the engine's service got its game-start event
  // first, before the launch event.
  std::vector<std::string> plinth{"GameStart"};
  // Four rows in all: "GameStart" and then the same three that Flurry received.
  plinth.insert(plinth.end(), want.begin(), want.end());
  EXPECT_EQ(rows.at("Plinth"), plinth);
}

TEST_F(AnalyticsTest, AJournalThatCannotBeWrittenLogsOnceAndEventsStillGoOut) {
  // A folder below a plain file cannot be made, whoever runs the test.
  const auto blocker = folder.path() / "not-a-folder";
  std::ofstream(blocker) << "x";
  // Replaces the folder chosen by the fixture, whose destructor still restores the earlier one.
  engine::Application::SetDataFolder(blocker / "data");
  KavoAnalyticsManager& m = Started();
  m.LogEvent("one");
  m.LogEvent("two");
  // Started marks the log just before, and two events follow, so 1 means that the second failure
  // stays silent.
  EXPECT_EQ(LogCount("Analytics journal:"), 1);
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"one", "two"}));
  // Counted from memory: with no file to write to, the journal still knows both events.
  EXPECT_EQ(AnalyticsJournal::CountSinceMark("two"), 1);
}

}  // namespace
