// Where the mediation document comes from, against real servers on 127.0.0.1: the server's
// document, its errors, a server that never answers, answers that are no document, a refused
// connection, the offline switch and a refused address; each with and without a valid built-in
// copy, ending with the lines and the state that the fallback order gives.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ad_mediation_server_controller.h"
#include "ads/kavo_ads_manager.h"
#include "engine/web/config_server.h"
#include "engine/web/web_settings.h"
#include "tests/ads/ads_fixture.h"

namespace {

using namespace kavo;
using rescue::testing::AdsTest;
using rescue::testing::LoopbackServer;

// Differs from the built-in copy in its ISAPPID value, so the key that ends up in the manager
// tells which of the two documents was applied.
constexpr const char* kServerDoc = R"({"AllEnabled": true, "TestMode": true, "AdIDs": {"ISAPPID": "from-server"}})";
constexpr const char* kBuiltInDoc = R"({"AllEnabled": true, "AdIDs": {"ISAPPID": "built-in"}})";
// Stops right after the AdIDs colon, so it cannot parse. The fallback line still carries this
// text, which tells a broken copy from a missing one in the log although both end with
// MediationSource::None.
constexpr const char* kBrokenDoc = R"({"AllEnabled": true, "AdIDs": )";


// An expected line; one ending in "*" matches any line that starts with the rest.
bool Matches(const std::string& expected, const std::string& line) {
  // The star is cut off and the rest has to stand at position 0: "GameObject: HTTP/1.1 404*"
  // accepts a 404 line with any reason phrase after it. The empty check comes first because back()
  // on an empty string is undefined.
  if (!expected.empty() && expected.back() == '*') return line.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
  return line == expected;
}

struct SourceCase {
  const char* name;
  // Runs before the root object is built. The manager sends its request on creation, so the
  // address, the offline switch and the timeout have to be in place by then.
  std::function<void(rescue::testing::AdsTest&, LoopbackServer&)> setUp;
  const char* builtIn;  // nullptr: the resource is missing
  // Written as PackageLines() returns them, without the gate's prefix. Count and order must both
  // match, so a line that is logged twice or too early fails the row.
  std::vector<std::string> lines;
  bool adsOn;
  // "scene" means that no document touched the ids, while an empty text means that the scene's
  // value was replaced by nothing, as after {"AllEnabled": false}.
  std::string isKey;  // the ISAPPID that ended up in the manager ("" for none)
  MediationSource source;
};

// These strings have to stay above kSources. Objects at namespace scope in one file are
// initialised in the order of their definitions, and the table copies them while it is being
// built.
const std::string kFallback = "KavoAdsManager: jsonString: ";
const std::string kOnLine = "KavoAdsManager: Ads are enabled From Server Side";
const std::string kNotFound = "AdMediationServerController: Package Name: com.example.rescue.json not Found On Server";

// Goes through Serve(), which also ends the offline state. Rows that need no answer from the
// loopback server set ConfigServer themselves.
void Answer(rescue::testing::AdsTest& t, LoopbackServer::Answer a) { t.Serve(std::move(a)); }

const SourceCase kSources[] = {
    {"TheServersDocument", [](auto& t, auto&) { Answer(t, LoopbackServer::Body(kServerDoc)); }, kBuiltInDoc,
     {"GameObject: AllDataJson: " + std::string(kServerDoc), kOnLine}, true, "from-server", MediationSource::Server},
    {"TheServerSwitchesAdsOff", [](auto& t, auto&) { Answer(t, LoopbackServer::Body(R"({"AllEnabled": false})")); },
     kBuiltInDoc,
     {"GameObject: AllDataJson: {\"AllEnabled\": false}", "KavoAdsManager: Ads are Disabled From Server Side"}, false, "",
     MediationSource::Server},
    {"NotFoundFallsBackToTheBuiltInCopy", [](auto& t, auto&) { Answer(t, LoopbackServer::Body("no such file", 404)); },
     kBuiltInDoc, {"GameObject: HTTP/1.1 404*", kNotFound, kFallback + kBuiltInDoc, kOnLine}, true, "built-in",
     MediationSource::BuiltIn},
    {"ServerErrorFallsBackToTheBuiltInCopy", [](auto& t, auto&) { Answer(t, LoopbackServer::Body("oops", 500)); },
     kBuiltInDoc, {"GameObject: HTTP/1.1 500*", kNotFound, kFallback + kBuiltInDoc, kOnLine}, true, "built-in",
     MediationSource::BuiltIn},
    {"NotFoundWithABrokenBuiltInCopySwitchesAdsOff",
     [](auto& t, auto&) { Answer(t, LoopbackServer::Body("no such file", 404)); }, kBrokenDoc,
     {"GameObject: HTTP/1.1 404*", kNotFound, kFallback + kBrokenDoc}, false, "", MediationSource::None},
    {"NotFoundWithoutABuiltInCopySwitchesAdsOff",
     [](auto& t, auto&) { Answer(t, LoopbackServer::Body("no such file", 404)); }, nullptr,
     {"GameObject: HTTP/1.1 404*", kNotFound, kFallback}, false, "", MediationSource::None},
    {"AServerThatNeverAnswersCountsAsANetworkError",
     [](auto& t, auto&) {
       // Shortens the wait so that the row does not hang for the usual timeout. The figure returns
       // in the expected line as "timed out after 0.3", so the two have to change together.
       engine::WebSettings::blockingTimeoutSeconds = 0.3;
       Answer(t, LoopbackServer::Hang());
     },
     kBuiltInDoc, {"AdMediationServerController: Request timed out after 0.3*", kFallback + kBuiltInDoc, kOnLine}, true,
     "built-in", MediationSource::BuiltIn},
    {"ARefusedConnectionFallsBack",
     [](auto&, auto&) {
       // Without Serve() nothing else ends the offline state. Left offline, the row would still
       // pass, because its first expected line accepts any reason, but it would no longer try a
       // connection.
       engine::ConfigServer::offline = false;
       engine::ConfigServer::baseUrl = "http://127.0.0.1:" + std::to_string(rescue::testing::ClosedLoopbackPort()) + "/";
     },
     kBuiltInDoc, {"AdMediationServerController: *", kFallback + kBuiltInDoc, kOnLine}, true, "built-in",
     MediationSource::BuiltIn},
    {"ARefusedConnectionWithABrokenBuiltInCopy",
     [](auto&, auto&) {
       // The same refused connection as above, now with a copy that does not parse: the fallback
       // line is logged, but the line that ads are enabled must not follow.
       engine::ConfigServer::offline = false;
       engine::ConfigServer::baseUrl = "http://127.0.0.1:" + std::to_string(rescue::testing::ClosedLoopbackPort()) + "/";
     },
     kBrokenDoc, {"AdMediationServerController: *", kFallback + kBrokenDoc}, false, "", MediationSource::None},
    {"OfflineFallsBackAtOnce", [](auto&, auto&) { engine::ConfigServer::offline = true; }, kBuiltInDoc,
     {"AdMediationServerController: *", kFallback + kBuiltInDoc, kOnLine}, true, "built-in", MediationSource::BuiltIn},
    {"AnHttpAddressOffLoopbackIsRefused",
     [](auto&, auto&) {
       engine::ConfigServer::offline = false;
       // Plain http to a host that is not loopback. The row expects the same fallback as a refused
       // connection and leaves the wording of the reason open.
       engine::ConfigServer::baseUrl = "http://config.example.com/";
     },
     kBuiltInDoc, {"AdMediationServerController: *", kFallback + kBuiltInDoc, kOnLine}, true, "built-in",
     MediationSource::BuiltIn},
    // An answer that is not the document: no fallback, the scene's values stay.
    {"AnEmptyBody", [](auto& t, auto&) { Answer(t, LoopbackServer::Body("")); }, kBuiltInDoc,
     {"GameObject: AllDataJson: ", "GameObject: Error in json response format"}, false, "scene", MediationSource::None},
    {"ABodyThatDoesNotParse", [](auto& t, auto&) { Answer(t, LoopbackServer::Body("<html>hello</html>")); }, kBuiltInDoc,
     {"GameObject: AllDataJson: <html>hello</html>", "GameObject: Error in json response format"}, false, "scene",
     MediationSource::None},
};

class SourceTest : public rescue::testing::AdsTest, public ::testing::WithParamInterface<SourceCase> {
 protected:
  // The timeout is static and outlives the test, so the 0.3 seconds of the hanging row would leak
  // into later tests. The destructor also runs when an ASSERT leaves the test body early.
  ~SourceTest() override { engine::WebSettings::blockingTimeoutSeconds = 4.0; }
};

TEST_P(SourceTest, EndsAsTheFallbackOrderSays) {
  const SourceCase& c = GetParam();
  ASSERT_TRUE(server.ok());
  c.setUp(*this, server);
  // A std::string must not be built from a null pointer, so a missing resource takes its own path
  // and is passed as nullopt.
  if (c.builtIn) {
    BuiltIn(std::string(c.builtIn));
  } else {
    BuiltIn(std::nullopt);
  }
  // Ads start switched off in the scene, so a row that ends with them on proves that a document
  // was applied.
  KavoAdsManager& m = BuildRoot(false);
  // A marker that neither document contains. It is set before the first frame, which is where a
  // document's values replace the scene's.
  m._kavoAdNetworkIDS._ISAPPID = "scene";
  // Drops what building the root logged, so that the comparison covers the first frame alone.
  log->Mark();
  Frames(1);
  server.Release();

  const auto lines = PackageLines();
  // Has to be an ASSERT: the loop below uses one index for both lists and would run past the end
  // of the shorter one.
  ASSERT_EQ(lines.size(), c.lines.size()) << ::testing::PrintToString(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(Matches(c.lines[i], lines[i])) << lines[i] << " vs " << c.lines[i];
  EXPECT_EQ(m._AllEnabled, c.adsOn);
  EXPECT_EQ(m._kavoAdNetworkIDS._ISAPPID.value_or(""), c.isKey);
  EXPECT_EQ(m.documentSource(), c.source);
  // The scene value was false as well, so this checks that a failed or disabling document does not
  // turn test mode on.
  if (!c.adsOn) {
    EXPECT_FALSE(m._TestMode);
  }
}

// The row's name becomes the last part of the test's name, so it must be unique and hold nothing
// but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sources, SourceTest, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// Reads the raw log instead of PackageLines(), because the level and the gate's prefix are what is
// checked here.
TEST_F(AdsTest, TheServerErrorLinesAreErrorsWrittenOnBehalfOfTheirSources) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body("no such file", 404));
  BuildRoot();
  log->Mark();
  Frames(1);
  std::vector<engine::LogLine> errors;
  for (const auto& line : log->Lines())
    if (line.level == engine::LogLevel::Error) errors.push_back(line);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].text.rfind("KavoLogsManager: GameObject: HTTP/1.1 404", 0), 0u) << errors[0].text;
  EXPECT_EQ(errors[1].text, "KavoLogsManager: " + kNotFound);
}

TEST_F(AdsTest, TheRequestIsInFlightBeforeTheFirstFrame) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body(kServerDoc));
  BuildRoot();
  // No frame has run yet, so a hit at this point can come from nothing but the creation of the
  // manager.
  EXPECT_TRUE(server.WaitForHits(kDocumentPath, 1)) << "sent when the manager was created";
  Frames(1);
  EXPECT_EQ(server.Hits(kDocumentPath), 1) << "the first frame waited for the same request";
  EXPECT_TRUE(manager->_AllEnabled);
  Frames(5);
  EXPECT_EQ(server.Hits(kDocumentPath), 1) << "downloaded once per run";
}

TEST_F(AdsTest, ASecondManagerFetchesNothing) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body(kServerDoc));
  KavoAdsManager& first = StartRoot();
  // StartRoot() has already made the one download. The second manager gets two frames in which it
  // could send another request or take over the instance, and must do neither.
  engine.Instantiate("Second", [](engine::GameObject& o) { o.AddComponent<KavoAdsManager>(); });
  Frames(2);
  EXPECT_EQ(server.Hits(kDocumentPath), 1);
  EXPECT_EQ(KavoAdsManager::Instance(), &first);
}

}  // namespace
