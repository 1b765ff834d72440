// Where each of the package's two documents comes from, through its manager's first frame against
// a real server on 127.0.0.1: the server's document, its errors, a refused connection and answers
// that are no document, each with a built-in copy that reads, does not parse, is missing or
// switches the package off. One table for both documents; each row ends with the package's lines
// in order and with the source that decided the manager's settings. How the download itself
// reads a wait that runs out, the configuration server's refusals and the early request is
// tested once, in document_download_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_mediation_server_controller.h"
#include "ads/kavo_ads_manager.h"
#include "package/kavo_logs_manager.h"
#include "analytics/kavo_analytics_manager.h"
#include "analytics/kavo_analytics_server_controller.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/resources/resources.h"
#include "engine/web/config_server.h"
#include "sdks/ad_stand_ins.h"
#include "sdks/analytics_journal.h"
#include "sdks/flurry_analytics.h"
#include "sdks/plinth_analytics.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/loopback_server.h"

namespace {

using namespace kavo;
using rescue::testing::LoopbackServer;
using sdks::AnalyticsJournal;
using sdks::FlurryAnalytics;
using sdks::PlinthAnalytics;

// The expected settings are worked out from which document a row is about, how the server answers
// and what the built-in copy holds; the enums below name those choices so that one table can serve
// both managers.
enum class Doc { Mediation, Analytics };

// How the server answers the document's address.
enum class Failure { None, SwitchedOff, NotFound, ServerError, RefusedConnection, EmptyBody, NotJson, CutShort };
// What the built-in copy holds.
enum class BuiltIn { Valid, Broken, Missing, SwitchedOff };
// Whose settings the manager ends with.
enum class Decided {
  Server,       // the server's document
  ServerOff,    // the server's document, which switches the package off
  BuiltIn,      // the built-in copy
  BuiltInOff,   // the built-in copy, which switches the package off
  Empty,        // no document: everything off and empty
  Scene,        // nothing applied: the values set with the scene
};

struct DocumentTexts {
  // Used both to place the answer on the loopback server and to count the requests for it.
  const char* path;      // on the server
  const char* resource;  // the built-in copy's name
  // The broken text stops right after a key's colon. It serves twice: as the built-in copy that
  // does not parse and as the server's body cut short.
  std::string server, switchedOff, builtIn, broken;
};

// Each source has its own identifier, "from-server", "built-in" or, in Build, "scene", so the
// value left in the manager names its origin. The built-in text leaves out TestMode, and the
// scene's value is then expected to stay.
const DocumentTexts kMediation{"/AdsMediation/com.example.rescue.json", "AdsData",
                               R"({"AllEnabled": true, "TestMode": true, "AdIDs": {"ISAPPID": "from-server"}})",
                               R"({"AllEnabled": false})", R"({"AllEnabled": true, "AdIDs": {"ISAPPID": "built-in"}})",
                               R"({"AllEnabled": true, "AdIDs": )"};
// Unlike the mediation texts, both full documents here set the second switch, to opposite values:
// DebugMode is true from the server and false from the built-in copy.
const DocumentTexts kAnalytics{
    "/KavoAnalytics/com.example.rescue.json", "AnalyticsData",
    R"({"AnalyticsEnabled": true, "DebugMode": true, "AnalyticsIDs": {"FlurryID": "srv-flurry", "OneSignalID": "srv-os"}})",
    R"({"AnalyticsEnabled": false})",
    R"({"AnalyticsEnabled": true, "DebugMode": false, "AnalyticsIDs": {"FlurryID": "built-flurry", "OneSignalID": "built-os"}})",
    R"({"AnalyticsEnabled": true, "AnalyticsIDs": )"};

const DocumentTexts& TextsOf(Doc d) { return d == Doc::Mediation ? kMediation : kAnalytics; }

// The lines, "KavoLogsManager: " dropped.
const std::string kAdsOn = "KavoAdsManager: Ads are enabled From Server Side";
const std::string kAdsOff = "KavoAdsManager: Ads are Disabled From Server Side";
// The text of the built-in copy follows directly. With the copy missing, the expected line ends
// after the colon and space.
const std::string kAdsFallback = "KavoAdsManager: jsonString: ";
const std::string kAdsNotFound = "AdMediationServerController: Package Name: com.example.rescue.json not Found On Server";
// Only the source of the line is fixed; the error text of a refused connection is left open by the
// star.
const std::string kAdsRefused = "AdMediationServerController: *";
std::string AdsReceived(const std::string& text) { return "GameObject: AllDataJson: " + text; }

const std::string kAnalyticsOn = "KavoAnalyticsManager: Analytics are enabled From Server Side";
const std::string kAnalyticsOff = "KavoAnalyticsManager: Analytics are Disabled From Server Side";
const std::string kAnalyticsFallback = "KavoAnalyticsManager: jsonString: ";
const std::string kAnalyticsNotFound =
    "KavoAnalyticsServerController: Package Name: com.example.rescue.json not Found On Server";
const std::string kAnalyticsRefused = "KavoAnalyticsServerController: *";
// Expected as the last line, and only where debug mode is on once the settings are decided. The
// server's document turns it on, the built-in copy turns it off, and a document that switches
// analytics off leaves the scene's value, so that row has the line because its scene switch is
// true.
const std::string kLaunchDebug = "KavoAnalyticsManager: KavoAnalytics EVENT: GameLaunch-com.example.rescue";
// The two controllers label the body differently, "AllJsonData" here and "AllDataJson" for
// mediation, so the helpers cannot be merged.
std::string AnalyticsReceived(const std::string& text) { return "GameObject: AllJsonData: " + text; }

const std::string kNotADocument = "GameObject: Error in json response format";
const std::string k404 = "GameObject: HTTP/1.1 404*";
const std::string k500 = "GameObject: HTTP/1.1 500*";

// An expected line; one ending in "*" matches any line that starts with the rest.
bool Matches(const std::string& expected, const std::string& line) {
  // The star is for lines whose tail is not under the test's control; received bodies and built-in
  // texts are compared whole.
  if (!expected.empty() && expected.back() == '*') return line.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
  return line == expected;
}

// A row gives the inputs first, then what must come out: the exact sequence of gate lines and
// whose settings the manager holds afterwards.
struct SourceRow {
  const char* name;
  Doc document;
  Failure failure;
  BuiltIn builtIn;
  // Set to true in the rows that end with everything empty, so that the false expected there can
  // only come from the settings being cleared.
  bool sceneSwitch;  // the second switch set with the scene: test mode / debug mode
  std::vector<std::string> lines;
  Decided decided;
};

// The rows copy the strings and document texts above, which must stay defined before the table,
// since objects in one source file are initialised in order. An error status and a refused
// connection both lead to the built-in copy and differ only in the lines before it. A body that is
// no document applies nothing, even though a valid built-in copy is at hand.
const SourceRow kRows[] = {
    // ---- the server's document
    {"MediationFromTheServer", Doc::Mediation, Failure::None, BuiltIn::Valid, false,
     {AdsReceived(kMediation.server), kAdsOn}, Decided::Server},
    {"AnalyticsFromTheServer", Doc::Analytics, Failure::None, BuiltIn::Valid, false,
     {AnalyticsReceived(kAnalytics.server), kAnalyticsOn, kLaunchDebug}, Decided::Server},
    {"MediationSwitchedOffByTheServer", Doc::Mediation, Failure::SwitchedOff, BuiltIn::Valid, true,
     {AdsReceived(kMediation.switchedOff), kAdsOff}, Decided::ServerOff},
    {"AnalyticsSwitchedOffByTheServer", Doc::Analytics, Failure::SwitchedOff, BuiltIn::Valid, true,
     {AnalyticsReceived(kAnalytics.switchedOff), kAnalyticsOff, kLaunchDebug}, Decided::ServerOff},
    // ---- an HTTP error status: the built-in copy decides
    {"MediationNotFound", Doc::Mediation, Failure::NotFound, BuiltIn::Valid, false,
     {k404, kAdsNotFound, kAdsFallback + kMediation.builtIn, kAdsOn}, Decided::BuiltIn},
    {"AnalyticsNotFound", Doc::Analytics, Failure::NotFound, BuiltIn::Valid, false,
     {k404, kAnalyticsNotFound, kAnalyticsFallback + kAnalytics.builtIn, kAnalyticsOn}, Decided::BuiltIn},
    {"MediationServerError", Doc::Mediation, Failure::ServerError, BuiltIn::Valid, false,
     {k500, kAdsNotFound, kAdsFallback + kMediation.builtIn, kAdsOn}, Decided::BuiltIn},
    {"AnalyticsServerError", Doc::Analytics, Failure::ServerError, BuiltIn::Valid, false,
     {k500, kAnalyticsNotFound, kAnalyticsFallback + kAnalytics.builtIn, kAnalyticsOn}, Decided::BuiltIn},
    {"MediationNotFoundWithABrokenBuiltInCopy", Doc::Mediation, Failure::NotFound, BuiltIn::Broken, true,
     {k404, kAdsNotFound, kAdsFallback + kMediation.broken}, Decided::Empty},
    {"AnalyticsNotFoundWithABrokenBuiltInCopy", Doc::Analytics, Failure::NotFound, BuiltIn::Broken, true,
     {k404, kAnalyticsNotFound, kAnalyticsFallback + kAnalytics.broken}, Decided::Empty},
    {"MediationNotFoundWithoutABuiltInCopy", Doc::Mediation, Failure::NotFound, BuiltIn::Missing, true,
     {k404, kAdsNotFound, kAdsFallback}, Decided::Empty},
    {"AnalyticsNotFoundWithoutABuiltInCopy", Doc::Analytics, Failure::NotFound, BuiltIn::Missing, true,
     {k404, kAnalyticsNotFound, kAnalyticsFallback}, Decided::Empty},
    // ---- no answer: the built-in copy decides
    {"MediationRefusedConnection", Doc::Mediation, Failure::RefusedConnection, BuiltIn::Valid, false,
     {kAdsRefused, kAdsFallback + kMediation.builtIn, kAdsOn}, Decided::BuiltIn},
    {"AnalyticsRefusedConnection", Doc::Analytics, Failure::RefusedConnection, BuiltIn::Valid, false,
     {kAnalyticsRefused, kAnalyticsFallback + kAnalytics.builtIn, kAnalyticsOn}, Decided::BuiltIn},
    {"MediationRefusedConnectionWithABrokenBuiltInCopy", Doc::Mediation, Failure::RefusedConnection, BuiltIn::Broken, true,
     {kAdsRefused, kAdsFallback + kMediation.broken}, Decided::Empty},
    {"AnalyticsRefusedConnectionWithABrokenBuiltInCopy", Doc::Analytics, Failure::RefusedConnection, BuiltIn::Broken,
     true, {kAnalyticsRefused, kAnalyticsFallback + kAnalytics.broken}, Decided::Empty},
    {"MediationRefusedConnectionWithoutABuiltInCopy", Doc::Mediation, Failure::RefusedConnection, BuiltIn::Missing, true,
     {kAdsRefused, kAdsFallback}, Decided::Empty},
    {"AnalyticsRefusedConnectionWithoutABuiltInCopy", Doc::Analytics, Failure::RefusedConnection, BuiltIn::Missing, true,
     {kAnalyticsRefused, kAnalyticsFallback}, Decided::Empty},
    {"MediationBuiltInCopySwitchesAdsOff", Doc::Mediation, Failure::RefusedConnection, BuiltIn::SwitchedOff, true,
     {kAdsRefused, kAdsFallback + kMediation.switchedOff, kAdsOff}, Decided::BuiltInOff},
    {"AnalyticsBuiltInCopySwitchesAnalyticsOff", Doc::Analytics, Failure::RefusedConnection, BuiltIn::SwitchedOff, true,
     {kAnalyticsRefused, kAnalyticsFallback + kAnalytics.switchedOff, kAnalyticsOff, kLaunchDebug}, Decided::BuiltInOff},
    // ---- an answer that is no document: nothing applied, no fallback
    {"MediationEmptyBody", Doc::Mediation, Failure::EmptyBody, BuiltIn::Valid, true, {AdsReceived(""), kNotADocument},
     Decided::Scene},
    {"AnalyticsEmptyBody", Doc::Analytics, Failure::EmptyBody, BuiltIn::Valid, true,
     {AnalyticsReceived(""), kNotADocument, kLaunchDebug}, Decided::Scene},
    {"MediationBodyThatDoesNotParse", Doc::Mediation, Failure::NotJson, BuiltIn::Valid, false,
     {AdsReceived("<html>hello</html>"), kNotADocument}, Decided::Scene},
    {"AnalyticsBodyThatDoesNotParse", Doc::Analytics, Failure::NotJson, BuiltIn::Valid, false,
     {AnalyticsReceived("<html>hello</html>"), kNotADocument}, Decided::Scene},
    {"MediationBodyCutShort", Doc::Mediation, Failure::CutShort, BuiltIn::Valid, true,
     {AdsReceived(kMediation.broken), kNotADocument}, Decided::Scene},
    {"AnalyticsBodyCutShort", Doc::Analytics, Failure::CutShort, BuiltIn::Valid, true,
     {AnalyticsReceived(kAnalytics.broken), kNotADocument, kLaunchDebug}, Decided::Scene},
};

// GoogleTest finds this by the type's namespace and prints the row's name in its messages; without
// it the row would be shown as raw bytes.
void PrintTo(const SourceRow& r, std::ostream* os) { *os << r.name; }

// Both managers' stand-ins, controllers and notifications reset, the analytics journal in a
// fresh data folder, and the configuration server at a loopback server of the test's own.
class DocumentSourceTest : public rescue::testing::EngineTest {
 protected:
  // The old folder is read here, before the body replaces it, so that the destructor can put it
  // back.
  DocumentSourceTest() : folder(engine::MakeTemporaryDataFolder()), previousFolder(engine::Application::dataFolder()) {
    engine::Application::SetDataFolder(folder);
    engine::Application::SetIdentifier("com.example.rescue");
    engine::ConfigServer::baseUrl = server.Url("/");
    // Comes after the data folder is switched, so the journal is reset in the temporary folder and
    // not in the one that was set before.
    ResetPackage();
  }
  ~DocumentSourceTest() override {
    // Runs while the temporary folder is still set and present. Only after that is the old folder
    // put back and the temporary one deleted.
    ResetPackage();
    engine::Resources::ClearOverrides();
    engine::ConfigServer::baseUrl = RESCUE_CONFIG_HOST;
    engine::ConfigServer::offline = true;
    engine::Application::SetDataFolder(previousFolder);
    std::error_code ec;
    // The form with an error code reports a failed deletion without throwing; an exception leaving
    // a destructor would end the whole test program.
    std::filesystem::remove_all(folder, ec);
  }

  // The controllers are single instances and their callbacks are static, so both outlive a test.
  // Without the reset, an earlier test's downloaded state or subscribers would reach the next one.
  static void ResetPackage() {
    sdks::ResetAdStandIns();
    AnalyticsJournal::Reset();
    FlurryAnalytics::Reset();
    PlinthAnalytics::Reset();
    AdMediationServerController::Instance().Reset();
    AdMediationServerController::onPopulateKavoAdsParmsCallback.Clear();
    KavoAnalyticsServerController::Instance().Reset();
    KavoAnalyticsServerController::onPopulateKavoAdsParmsCallback.Clear();
  }

  void Serve(Doc d, LoopbackServer::Answer answer) {
    server.Set(TextsOf(d).path, std::move(answer));
    engine::ConfigServer::offline = false;
  }

  void Answer(Doc d, Failure failure) {
    const DocumentTexts& t = TextsOf(d);
    switch (failure) {
      case Failure::None: return Serve(d, LoopbackServer::Body(t.server));
      case Failure::SwitchedOff: return Serve(d, LoopbackServer::Body(t.switchedOff));
      case Failure::NotFound: return Serve(d, LoopbackServer::Body("no such file", 404));
      case Failure::ServerError: return Serve(d, LoopbackServer::Body("oops", 500));
      case Failure::RefusedConnection:
        // No answer is placed for this case, so the switch that Serve would lift is lifted here;
        // otherwise the offline refusal would take the place of the refused connection.
        engine::ConfigServer::offline = false;
        engine::ConfigServer::baseUrl = "http://127.0.0.1:" + std::to_string(rescue::testing::ClosedLoopbackPort()) + "/";
        return;
      case Failure::EmptyBody: return Serve(d, LoopbackServer::Body(""));
      case Failure::NotJson: return Serve(d, LoopbackServer::Body("<html>hello</html>"));
      case Failure::CutShort: return Serve(d, LoopbackServer::Body(t.broken));
    }
  }

  void HoldBuiltIn(Doc d, BuiltIn builtIn) {
    const DocumentTexts& t = TextsOf(d);
    // Stays without a value for Missing. The override is still made then, so the test does not
    // depend on whether the program carries a real copy under that name.
    std::optional<std::string> text;
    if (builtIn == BuiltIn::Valid) text = t.builtIn;
    if (builtIn == BuiltIn::Broken) text = t.broken;
    if (builtIn == BuiltIn::SwitchedOff) text = t.switchedOff;
    engine::Resources::Override(t.resource, std::move(text));
  }

  // The maker's root object with the log gate (on) and the document's manager, off, with scene
  // values that no document holds; nothing has run its first frame.
  void Build(Doc d, bool sceneSwitch) {
    // The server's answer must be in place before this is called, because a manager sends its
    // request as soon as it is created. The values below are set before the first frame, which is
    // when the manager decides whether a document replaces them.
    engine.CreateScene("Splash", [&](engine::Scene& s) {
      engine::GameObject& root = s.CreateObject("KavoAllPlugins");
      root.AddComponent<KavoLogsManager>()._DebugLog = true;
      if (d == Doc::Mediation) {
        ads = &root.AddComponent<KavoAdsManager>();
        // Starts off, so a true after the first frame must have come from a document.
        ads->_AllEnabled = false;
        ads->_TestMode = sceneSwitch;
        ads->_kavoAdNetworkIDS._ISAPPID = "scene";
        root.AddComponent<CrossPromoInterstitial>();
      } else {
        analytics = &root.AddComponent<KavoAnalyticsManager>();
        analytics->_AnalyticsEnabled = false;
        analytics->_DebugMode = sceneSwitch;
        analytics->_adAnalyticsIDS._FlurryID = "scene-flurry";
        analytics->_adAnalyticsIDS._OneSignalID = "scene-onesignal";
      }
    });
  }

  // Gives the texts alone; the levels of these lines are not compared in this file.
  std::vector<std::string> PackageLines() const {
    const std::string gate = "KavoLogsManager: ";
    std::vector<std::string> out;
    for (const auto& line : log->Lines())
      if (line.text.rfind(gate, 0) == 0) out.push_back(line.text.substr(gate.size()));
    return out;
  }

  void ExpectMediationDecidedBy(Decided decided, bool sceneSwitch) const {
    struct State {
      bool on;
      bool testMode;
      std::string isKey;
      MediationSource source;
    };
    const State want = [&]() -> State {
      switch (decided) {
        case Decided::Server: return {true, true, "from-server", MediationSource::Server};
        // A switched-off mediation document also clears test mode and the identifier, although the
        // scene had set them to true and "scene". Analytics behaves differently and keeps the
        // scene's values.
        case Decided::ServerOff: return {false, false, "", MediationSource::Server};
        case Decided::BuiltIn: return {true, sceneSwitch, "built-in", MediationSource::BuiltIn};
        case Decided::BuiltInOff: return {false, false, "", MediationSource::BuiltIn};
        // The source is None here as it is for Scene; the two are told apart by the identifier,
        // empty here and "scene" there.
        case Decided::Empty: return {false, false, "", MediationSource::None};
        case Decided::Scene: return {false, sceneSwitch, "scene", MediationSource::None};
      }
      return {};
    }();
    EXPECT_EQ(ads->_AllEnabled, want.on);
    EXPECT_EQ(ads->_TestMode, want.testMode);
    // An identifier without a value and an empty one count as the same here, unlike in the
    // analytics check.
    EXPECT_EQ(ads->_kavoAdNetworkIDS._ISAPPID.value_or(""), want.isKey);
    EXPECT_EQ(ads->documentSource(), want.source);
  }

  void ExpectAnalyticsDecidedBy(Decided decided, bool sceneSwitch) const {
    struct State {
      bool on;
      bool debugMode;
      std::string flurryId, oneSignalId;
      // Doubles as the expectation that Flurry was started: a non-empty key means started with
      // that key.
      std::string flurryKey;  // "" when Flurry was not started
      bool flurryLogging;
      int plinthGameStarts;
      bool plinthDebug;
    };
    // The values Build sets, with neither analytics service started.
    const State scene{false, sceneSwitch, "scene-flurry", "scene-onesignal", "", false, 0, false};
    const State want = [&]() -> State {
      switch (decided) {
        // Debug mode reaches both services: the true from the server's document is expected as
        // Flurry's logging and as Plinth's debug flag, and the built-in copy's false as false in
        // both.
        case Decided::Server: return {true, true, "srv-flurry", "srv-os", "srv-flurry", true, 1, true};
        case Decided::BuiltIn: return {true, false, "built-flurry", "built-os", "built-flurry", false, 1, false};
        case Decided::Empty: return {false, false, "", "", "", false, 0, false};
        // A document that switches analytics off leaves the scene's settings, identifiers included.
        case Decided::ServerOff:
        case Decided::BuiltInOff:
        case Decided::Scene: return scene;
      }
      return scene;
    }();
    EXPECT_EQ(analytics->_AnalyticsEnabled, want.on);
    EXPECT_EQ(analytics->_DebugMode, want.debugMode);
    // The placeholder keeps a missing identifier apart from an empty one, so the Empty case
    // demands identifiers that are present and hold an empty string.
    EXPECT_EQ(analytics->_adAnalyticsIDS._FlurryID.value_or("(none)"), want.flurryId);
    EXPECT_EQ(analytics->_adAnalyticsIDS._OneSignalID.value_or("(none)"), want.oneSignalId);
    EXPECT_EQ(FlurryAnalytics::isStarted(), !want.flurryKey.empty());
    // The configuration is compared only once Flurry has started; otherwise there is no key to
    // expect.
    if (FlurryAnalytics::isStarted()) {
      EXPECT_EQ(FlurryAnalytics::config().apiKey, want.flurryKey);
      EXPECT_EQ(FlurryAnalytics::config().logEnabled, want.flurryLogging);
    }
    EXPECT_EQ(PlinthAnalytics::gameStartCount(), want.plinthGameStarts);
    EXPECT_EQ(PlinthAnalytics::debugMode(), want.plinthDebug);
    // Whatever happened, the launch event went out once.
    EXPECT_EQ(AnalyticsJournal::CountSinceMark("GameLaunch-com.example.rescue"), 1);
  }

  std::filesystem::path folder;
  std::filesystem::path previousFolder;
  LoopbackServer server;
  // Build sets this pointer or the analytics one, according to the document; the other stays null,
  // so a check must use the one that matches its row.
  KavoAdsManager* ads = nullptr;
  KavoAnalyticsManager* analytics = nullptr;
};

class SourceTest : public DocumentSourceTest, public ::testing::WithParamInterface<SourceRow> {};

TEST_P(SourceTest, EndsWithTheLinesAndTheSettingsOfTheSourceThatDecided) {
  const SourceRow& r = GetParam();
  ASSERT_TRUE(server.ok());
  // The answer and the built-in copy are arranged before Build, since creating the manager already
  // sends the request. The first frame then waits for it and applies the outcome.
  Answer(r.document, r.failure);
  HoldBuiltIn(r.document, r.builtIn);
  Build(r.document, r.sceneSwitch);
  // Marked after the scene is built, so the lines compared are those of the first frame.
  log->Mark();
  Frames(1);

  const auto lines = PackageLines();
  // Stops the test on a different count, because the loop below uses one index for both lists.
  ASSERT_EQ(lines.size(), r.lines.size()) << ::testing::PrintToString(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(Matches(r.lines[i], lines[i])) << lines[i] << " vs " << r.lines[i];
  if (r.document == Doc::Mediation) {
    ExpectMediationDecidedBy(r.decided, r.sceneSwitch);
  } else {
    ExpectAnalyticsDecidedBy(r.decided, r.sceneSwitch);
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, SourceTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<SourceRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- once per run

class OncePerRunTest : public DocumentSourceTest, public ::testing::WithParamInterface<Doc> {};

TEST_P(OncePerRunTest, TheRequestIsInFlightBeforeTheFirstFrameAndASecondManagerFetchesNothing) {
  const Doc d = GetParam();
  const char* path = TextsOf(d).path;
  ASSERT_TRUE(server.ok());
  Answer(d, Failure::None);
  Build(d, false);
  // No frame has run yet, so a hit at this point can only come from the manager's creation.
  EXPECT_TRUE(server.WaitForHits(path, 1)) << "sent when the manager was created";
  Frames(1);
  EXPECT_EQ(server.Hits(path), 1) << "the first frame waited for the same request";
  if (d == Doc::Mediation) {
    EXPECT_TRUE(ads->_AllEnabled);
  } else {
    EXPECT_TRUE(analytics->_AnalyticsEnabled);
  }

  // The second manager sits on an object of its own while the first is still alive. It must
  // neither download again nor take over as the instance.
  engine.Instantiate("Second", [d](engine::GameObject& o) {
    if (d == Doc::Mediation) {
      o.AddComponent<KavoAdsManager>();
    } else {
      o.AddComponent<KavoAnalyticsManager>();
    }
  });
  // Several frames, so that a request sent late by the second manager would still show in the
  // count.
  Frames(5);
  EXPECT_EQ(server.Hits(path), 1) << "downloaded once per run";
  if (d == Doc::Mediation) {
    EXPECT_EQ(KavoAdsManager::Instance(), ads);
  } else {
    EXPECT_EQ(KavoAnalyticsManager::Instance(), analytics);
    // A second manager that applied the settings again would start the service twice and make this
    // 2.
    EXPECT_EQ(PlinthAnalytics::gameStartCount(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, OncePerRunTest, ::testing::Values(Doc::Mediation, Doc::Analytics),
                         [](const ::testing::TestParamInfo<Doc>& info) {
                           return std::string(info.param == Doc::Mediation ? "Mediation" : "Analytics");
                         });

}  // namespace
