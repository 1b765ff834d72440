// What the analytics document does, served by a real server on 127.0.0.1: the document's own
// cases (analytics off with identifiers, no "FlurryID", no "AnalyticsIDs", ...), each ending with
// the lines, the manager's settings and what the two networks were initialised with; the address,
// the notification, the order (the networks are set up before the launch event) and the journal.
// Where the document comes from (the server's errors, no answer, a body that is no document, the
// built-in copy) is tested with the mediation document's, in tests/package/.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/kavo_analytics_manager.h"
#include "analytics/kavo_analytics_server_controller.h"
#include "engine/app/application.h"
#include "engine/web/config_server.h"
#include "engine/web/web_settings.h"
#include "package/kavo_logs_manager.h"
#include "sdks/analytics_journal.h"
#include "sdks/flurry_analytics.h"
#include "sdks/plinth_analytics.h"
#include "tests/analytics/analytics_fixture.h"

namespace {

using namespace kavo;
using rescue::testing::AnalyticsConfigTest;
using rescue::testing::LoopbackServer;
using sdks::AnalyticsJournal;
using sdks::FlurryAnalytics;
using sdks::PlinthAnalytics;

// Each value here differs from the one in kBuiltInDoc, debug mode included, so an expectation such
// as "srv-flurry" or "built-flurry" also shows which of the two documents was applied.
constexpr const char* kServerDoc =
    R"({"AnalyticsEnabled": true, "DebugMode": true, "AnalyticsIDs": {"FlurryID": "srv-flurry", "OneSignalID": "srv-os"}})";
constexpr const char* kBuiltInDoc =
    R"({"AnalyticsEnabled": true, "DebugMode": false, "AnalyticsIDs": {"FlurryID": "built-flurry", "OneSignalID": "built-os"}})";

const std::string kEnabled = "KavoAnalyticsManager: Analytics are enabled From Server Side";
const std::string kDisabled = "KavoAnalyticsManager: Analytics are Disabled From Server Side";
const std::string kBadFormatFromController = "KavoAnalyticsServerController: Error in json response format";
const std::string kFlurryEmpty = "KavoAnalyticsManager: Flurry Id empty";
// Belongs in a case's lines only where debug mode ends up on. In the table below that is the one
// case whose scene starts with it on.
const std::string kLaunchDebug = "KavoAnalyticsManager: KavoAnalytics EVENT: GameLaunch-com.example.rescue";

// The line repeats the document character for character, so a case has to give the same text to
// the server and to this function. A changed space in one of them fails the comparison.
std::string Received(const std::string& doc) { return "GameObject: AllJsonData: " + doc; }

// An expected line; one ending in "*" matches any line that starts with the rest.
bool Matches(const std::string& expected, const std::string& line) {
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test: "Flurry*" accepts "Flurry Id empty". The empty() test comes first because back() on an
  // empty string is undefined. An empty expectation matches only an empty line.
  if (!expected.empty() && expected.back() == '*') return line.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
  return line == expected;
}

// What the manager ended with, and what the networks were started with.
struct Outcome {
  bool enabled = false;
  bool debugMode = false;
  // None and the empty text are different results. An identifiers section without "FlurryID"
  // leaves none, while "FlurryID": "" leaves "". In both cases Flurry must stay unstarted, but the
  // manager's field is compared exactly.
  std::optional<std::string> flurryId;
  std::optional<std::string> oneSignalId;
  // Doubles as the answer to whether Flurry was started at all: the test compares isStarted() with
  // this being non-empty, and looks at flurryLogging only when it was.
  std::string flurryKey;  // "" when Flurry was not started
  bool flurryLogging = false;
  int plinthGameStarts = 0;
  bool plinthDebug = false;
};

struct ConfigCase {
  const char* name;
  // Receives the running test's fixture. The table is built before any test exists, so a case
  // can't hold a server of its own and has to be handed one when it runs.
  std::function<void(AnalyticsConfigTest&)> setUp;
  std::optional<std::string> builtIn;  // nullopt: the resource is missing
  bool sceneDebugMode;                 // the value set with the scene
  std::vector<std::string> lines;      // the package's lines of the first frame, in order
  Outcome want;
};

void AnswerDoc(AnalyticsConfigTest& t, const char* doc) { t.Serve(LoopbackServer::Body(doc)); }

// The fields are filled by position, in the order Outcome declares them: both switches off, the
// scene's two identifiers, then no Flurry key, no logging, no game start and no debug mode.
const Outcome kSceneValues{false, false, "scene-flurry", "scene-onesignal", "", false, 0, false};

// Each row gives the name, the server's answer, the built-in document, the scene's debug mode, the
// expected lines and the outcome. The built-in document is present in these rows with other
// identifiers, so using it in place of the server's answer would show up in the outcome.
const ConfigCase kCases[] = {
    // A document that switches analytics off leaves the scene's values, identifiers included.
    {"AnalyticsOffWithIdentifiersReadsNothingElse",
     [](auto& t) {
       // The document asks for debug mode and names a Flurry identifier, yet the outcome keeps
       // debug mode off and "scene-flurry". This shows that reading stops at the switch.
       AnswerDoc(t, R"({"AnalyticsEnabled": false, "DebugMode": true, "AnalyticsIDs": {"FlurryID": "srv-flurry"}})");
     },
     kBuiltInDoc, false,
     {Received(R"({"AnalyticsEnabled": false, "DebugMode": true, "AnalyticsIDs": {"FlurryID": "srv-flurry"}})"), kDisabled},
     kSceneValues},
    {"NoSwitchCountsAsOff", [](auto& t) { AnswerDoc(t, R"({"DebugMode": true})"); }, kBuiltInDoc, false,
     {Received(R"({"DebugMode": true})"), kDisabled}, kSceneValues},
    {"TheSwitchAsTextInCapitalsIsOn",
     [](auto& t) { AnswerDoc(t, R"({"AnalyticsEnabled": "TRUE", "AnalyticsIDs": {"FlurryID": "k"}})"); }, kBuiltInDoc,
     false, {Received(R"({"AnalyticsEnabled": "TRUE", "AnalyticsIDs": {"FlurryID": "k"}})"), kEnabled},
     {true, false, "k", std::nullopt, "k", false, 1, false}},
    {"NoFlurryIdStartsOnlyTheEnginesService",
     [](auto& t) { AnswerDoc(t, R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"OneSignalID": "os"}})"); }, kBuiltInDoc,
     false, {Received(R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"OneSignalID": "os"}})"), kEnabled, kFlurryEmpty},
     {true, false, std::nullopt, "os", "", false, 1, false}},
    {"AnEmptyFlurryIdStartsOnlyTheEnginesService",
     [](auto& t) { AnswerDoc(t, R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": ""}})"); }, kBuiltInDoc, false,
     {Received(R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": ""}})"), kEnabled, kFlurryEmpty},
     {true, false, "", std::nullopt, "", false, 1, false}},
    // Without the identifiers section the scene's identifiers stay and are used.
    {"NoIdentifiersKeepsTheScenesAndStillInitialises",
     [](auto& t) { AnswerDoc(t, R"({"AnalyticsEnabled": true})"); }, kBuiltInDoc, false,
     {Received(R"({"AnalyticsEnabled": true})"), kEnabled, kBadFormatFromController},
     {true, false, "scene-flurry", "scene-onesignal", "scene-flurry", false, 1, false}},
    {"IdentifiersThatAreNotAnObjectCountAsMissing",
     [](auto& t) { AnswerDoc(t, R"({"AnalyticsEnabled": true, "AnalyticsIDs": "srv-flurry"})"); }, kBuiltInDoc, false,
     {Received(R"({"AnalyticsEnabled": true, "AnalyticsIDs": "srv-flurry"})"), kEnabled, kBadFormatFromController},
     {true, false, "scene-flurry", "scene-onesignal", "scene-flurry", false, 1, false}},
    // No debug mode in the document: the scene's stays, and Flurry logs with it.
    {"NoDebugModeKeepsTheScenes",
     [](auto& t) { AnswerDoc(t, R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "k"}})"); }, kBuiltInDoc, true,
     {Received(R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "k"}})"), kEnabled, kLaunchDebug},
     {true, true, "k", std::nullopt, "k", true, 1, true}},
};

// GoogleTest finds this by the type's namespace and prints the case's name. Without it a failure
// would describe the parameter by its raw bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class ConfigTest : public AnalyticsConfigTest, public ::testing::WithParamInterface<ConfigCase> {};

// Runs one case for a single frame, then compares three things: the lines written, the values left
// in the manager, and the settings the two networks hold.
TEST_P(ConfigTest, EndsAsTheDocumentSays) {
  const ConfigCase& c = GetParam();
  ASSERT_TRUE(server.ok());
  c.setUp(*this);
  BuiltIn(c.builtIn);
  KavoAnalyticsManager& m = Build(false, c.sceneDebugMode);
  // Marked after the scene is built and before the first frame, so that lines written while
  // building are not compared with the case's list.
  log->Mark();
  Frames(1);
  server.Release();

  const auto lines = PackageLines();
  // Has to end the test on a mismatch, because the loop below uses one index for both lists and
  // would read past the shorter one.
  ASSERT_EQ(lines.size(), c.lines.size()) << ::testing::PrintToString(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(Matches(c.lines[i], lines[i])) << lines[i] << " vs " << c.lines[i];

  const Outcome& w = c.want;
  EXPECT_EQ(m._AnalyticsEnabled, w.enabled);
  EXPECT_EQ(m._DebugMode, w.debugMode);
  EXPECT_EQ(m._adAnalyticsIDS._FlurryID, w.flurryId);
  EXPECT_EQ(m._adAnalyticsIDS._OneSignalID, w.oneSignalId);
  EXPECT_EQ(FlurryAnalytics::isStarted(), !w.flurryKey.empty());
  // The settings mean something only once Flurry has started. When it has not, the comparison
  // above has already settled the case.
  if (FlurryAnalytics::isStarted()) {
    EXPECT_EQ(FlurryAnalytics::config().apiKey, w.flurryKey);
    EXPECT_EQ(FlurryAnalytics::config().logEnabled, w.flurryLogging);
    EXPECT_TRUE(FlurryAnalytics::config().crashReporting);
    EXPECT_EQ(FlurryAnalytics::config().logLevel, 2) << "verbose";
  }
  EXPECT_EQ(PlinthAnalytics::gameStartCount(), w.plinthGameStarts);
  EXPECT_EQ(PlinthAnalytics::debugMode(), w.plinthDebug);
  // Whatever happened, the launch event went to both networks once.
  EXPECT_EQ(AnalyticsJournal::CountSinceMark("GameLaunch-com.example.rescue"), 1);
}

// The case's name becomes part of the test's name, so a new row needs a name of its own made of
// letters and digits, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Configurations, ConfigTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the log gate

TEST_F(AnalyticsConfigTest, WithTheLogGateOffNothingIsWrittenAndTheConfigurationStillApplies) {
  ASSERT_TRUE(server.ok());
  // The 404 sends the controller to the built-in copy, which is why the key expected at the end is
  // "built-flurry".
  Serve(LoopbackServer::Body("no such file", 404));
  BuiltIn(std::string(kBuiltInDoc));
  KavoAnalyticsManager& m = Build();
  // The gate stops only the writing. The frame that follows still fetches, falls back and applies
  // the document, as the last two expectations show.
  KavoLogsManager::instance()->_DebugLog = false;
  log->Mark();
  Frames(1);
  EXPECT_TRUE(PackageLines().empty()) << ::testing::PrintToString(PackageLines());
  EXPECT_TRUE(m._AnalyticsEnabled);
  EXPECT_EQ(FlurryAnalytics::config().apiKey, "built-flurry");
}

// ---------------------------------------------------------------- the request

TEST_F(AnalyticsConfigTest, TheAddressFollowsThePackageIdentifier) {
  ASSERT_TRUE(server.ok());
  engine::Application::SetIdentifier("com.example.other");
  // The document is placed by hand under the other identifier's path, and requests are let through
  // by hand on the next line. The identifier is changed before the manager is built and the frame
  // runs, since the address is derived from it.
  server.Set("/KavoAnalytics/com.example.other.json", LoopbackServer::Body(kServerDoc));
  engine::ConfigServer::offline = false;
  KavoAnalyticsManager& m = Build();
  Frames(1);
  EXPECT_EQ(server.Hits("/KavoAnalytics/com.example.other.json"), 1);
  EXPECT_EQ(KavoAnalyticsServerController::Instance().packagesURL, "com.example.other.json");
  EXPECT_EQ(m._adAnalyticsIDS._FlurryID, "srv-flurry");
  // The identifier is shared by the whole process, so it is put back for the tests that follow.
  // The expectations above don't end the test when they fail, so this line is still reached.
  engine::Application::SetIdentifier(kIdentifier);
}

TEST_F(AnalyticsConfigTest, WithoutAManagerNothingIsFetched) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body(kServerDoc));
  KavoAnalyticsServerController::Instance().DownloadAllJsonData(nullptr);
  EXPECT_TRUE(LogHas("DownloadAllJsonData needs an analytics manager"));
  EXPECT_EQ(server.Hits(kDocumentPath), 0);
}

// ---------------------------------------------------------------- the notification

TEST_F(AnalyticsConfigTest, OnlyAnActiveManagerInitialisesOnTheNotification) {
  // With analytics off in this document, the first frame starts no network. Whatever is found
  // started later must come from the two direct calls below.
  BuiltIn(std::string(R"({"AnalyticsEnabled": false})"));
  KavoAnalyticsManager& m = Build();
  Frames(1);
  const auto document = engine::JsonNode::Parse(kServerDoc);
  ASSERT_TRUE(document);

  // Switching the object off takes the manager out of the notification, but the controller still
  // writes to it through the reference it is given. Values and initialisation are therefore seen
  // separately.
  m.gameObject().SetActive(false);
  KavoAnalyticsServerController::Instance().populateKavoAnalyticsParamsFromResponse(*document, m);
  EXPECT_TRUE(m._AnalyticsEnabled) << "the document is applied";
  EXPECT_FALSE(FlurryAnalytics::isStarted()) << "but nobody listened";
  EXPECT_EQ(PlinthAnalytics::gameStartCount(), 0);

  // Once active again, the manager hears the same document and initialises. The subscriber count
  // of 1 rules out both a lost subscription and a second one, which would initialise twice.
  m.gameObject().SetActive(true);
  KavoAnalyticsServerController::Instance().populateKavoAnalyticsParamsFromResponse(*document, m);
  EXPECT_EQ(FlurryAnalytics::config().apiKey, "srv-flurry");
  EXPECT_EQ(PlinthAnalytics::gameStartCount(), 1);
  EXPECT_EQ(KavoAnalyticsServerController::onPopulateKavoAdsParmsCallback.SubscriberCount(), 1u)
      << "subscribed once, however often it was enabled";
}

TEST_F(AnalyticsConfigTest, TheEmptyConfigurationRaisesNoNotification) {
  // Both switches start on, so the two false values expected below must have been written by the
  // call and can't be leftovers.
  KavoAnalyticsManager& m = Build(true, true);
  int raised = 0;
  KavoAnalyticsServerController::onPopulateKavoAdsParmsCallback.Subscribe([&] { ++raised; });
  // Text that doesn't parse is handed straight to the populating step, so neither a server nor a
  // frame is needed. The manager gets an empty configuration and the counter stays at 0.
  KavoAnalyticsServerController::Instance().populateKavoAnalyticsParamsFromFile("not json", m);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(m._AnalyticsEnabled);
  EXPECT_FALSE(m._DebugMode);
  EXPECT_EQ(m._adAnalyticsIDS._FlurryID, "") << "the empty text, not none";
  EXPECT_EQ(m._adAnalyticsIDS._OneSignalID, "");
}

// ---------------------------------------------------------------- order

TEST_F(AnalyticsConfigTest, TheNetworksAreSetUpBeforeTheLaunchEvent) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body(kServerDoc));
  Build();
  log->Mark();
  Frames(1);

  // The engine's service: its game start, then the launch event.
  std::vector<std::string> plinth;
  // The journal holds the events of both networks in one list. Keeping only the engine's service
  // and comparing the whole list checks the order and also that no further event was sent.
  for (const auto& e : AnalyticsJournal::Forwarded())
    if (e.network == AnalyticsJournal::kPlinth) plinth.push_back(e.name);
  EXPECT_EQ(plinth, (std::vector<std::string>{"GameStart", "GameLaunch-com.example.rescue"}));

  // Flurry: started (its line) before the launch event's debug line.
  const auto lines = log->Lines();
  // Finds the first line containing the fragment. The iterators point into the local list, so
  // comparing two of them compares the order in which the lines were written.
  auto at = [&](const std::string& fragment) {
    return std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text.find(fragment) != std::string::npos; });
  };
  const auto started = at("Flurry: started with API key srv-flurry");
  const auto launched = at("KavoAnalytics EVENT: GameLaunch-com.example.rescue");
  // Both lines must be found before the comparison. A missing launch line would give end(), which
  // lies after every found line, and the order would seem right.
  ASSERT_NE(started, lines.end());
  ASSERT_NE(launched, lines.end());
  EXPECT_LT(started, launched);
  // The setup in the journal was recorded before the launch event reached any network.
  ASSERT_FALSE(AnalyticsJournal::Setup().empty());
}

// ---------------------------------------------------------------- the journal

std::vector<std::string> SetupRows(const std::filesystem::path& file) {
  // Reads the journal from its file and not through the journal class, so it shows what was really
  // stored. Rows come in the order of their id, as "network|item|value", for example
  // "Flurry|apiKey|srv-flurry".
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  // Opened for reading only: a missing file then fails the expectation, where the default mode
  // would create an empty one.
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT network, item, value, run FROM setup ORDER BY id", -1, &q, nullptr), SQLITE_OK);
  // A statement that could not be prepared is null. The expectation above has then failed already,
  // and the loop is skipped.
  while (q && sqlite3_step(q) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < 3; ++i) row += std::string(i ? "|" : "") + reinterpret_cast<const char*>(sqlite3_column_text(q, i));
    rows.push_back(row);
    // The run's identifier is compared here and left out of the returned text, so the expected
    // rows can be written as constants.
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 3)), AnalyticsJournal::RunId());
  }
  // The statement goes before the connection, since SQLite refuses to close a connection that
  // still has one open. Finalizing a null statement does nothing.
  sqlite3_finalize(q);
  sqlite3_close(db);
  return rows;
}

TEST_F(AnalyticsConfigTest, TheJournalFileShowsWhatEachNetworkWasSetUpWith) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body(kServerDoc));
  Build();
  Frames(1);
  // Both "on" values for logging and debug mode come from "DebugMode": true in the served
  // document. The list is compared whole, so a new setting recorded at setup needs a row here, in
  // the order it is recorded.
  EXPECT_EQ(SetupRows(folder / "analytics.sqlite3"),
            (std::vector<std::string>{"Flurry|apiKey|srv-flurry", "Flurry|crashReporting|on", "Flurry|logEnabled|on",
                                      "Flurry|logLevel|2", "Plinth|debugMode|on"}));
}

TEST_F(AnalyticsConfigTest, NothingIsSetUpWhenTheDocumentSwitchesAnalyticsOff) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body(R"({"AnalyticsEnabled": false})"));
  Build();
  Frames(1);
  // SetupRows also expects the file to open and the query to prepare, so this asks for a journal
  // with its setup table in place and no rows in it.
  EXPECT_TRUE(SetupRows(folder / "analytics.sqlite3").empty());
  EXPECT_TRUE(AnalyticsJournal::Setup().empty());
}

}  // namespace
