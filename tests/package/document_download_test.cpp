// The download of one configuration document on its own, against a real server on 127.0.0.1,
// for an owner of the test's own: what each kind of answer leaves the owner to do and the lines
// (with their levels and sources) it writes; a wait that runs out; the configuration server's
// own refusals; the address; the request sent early and a start-up prefetch taken over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "package/kavo_logs_manager.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/web/config_server.h"
#include "engine/web/web_prefetch.h"
#include "engine/web/web_request.h"
#include "engine/web/web_settings.h"
#include "package/document_download.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/loopback_server.h"

namespace docs_test {

// The owner as the server controllers hold the download: the address fields beside it.
struct DocsController : engine::Object {
  // The download writes these two when it is aimed: for the usual identifier baseURL becomes the
  // server's address plus "Docs/", and packagesURL becomes "com.example.rescue.json".
  std::string baseURL;
  std::string packagesURL;
  // Stands after the two strings because members are built in declaration order and the download
  // is given both. "Docs/" is the folder in the address; "Received: " is what the log puts before
  // the body.
  kavo::DocumentDownload download{*this, baseURL, packagesURL, "Docs/", "Received: "};
};

}  // namespace docs_test

namespace {

using kavo::DownloadedDocument;
using kavo::DownloadOutcome;
using rescue::testing::LoopbackServer;

constexpr const char* kIdentifier = "com.example.rescue";
constexpr const char* kPath = "/Docs/com.example.rescue.json";
// An HTTP error status writes two lines: the status line under "GameObject: " and then this one
// under the owner's type name. With no answer at all there is a single line, under the owner's
// name.
const std::string kNotFound = "DocsController: Package Name: com.example.rescue.json not Found On Server";

// A line as the gate writes it, "KavoLogsManager: " dropped; a text ending in "*" matches any
// line that starts with the rest.
struct Line {
  engine::LogLevel level;
  std::string text;
};
constexpr engine::LogLevel kInfo = engine::LogLevel::Info;
constexpr engine::LogLevel kError = engine::LogLevel::Error;

bool Matches(const std::string& expected, const std::string& line) {
  // For "GameObject: HTTP/1.1 404*" the star is dropped and the other 24 characters must stand at
  // position 0, so the server's reason phrase does not matter. The empty check comes first because
  // back() on an empty string is undefined.
  if (!expected.empty() && expected.back() == '*') return line.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
  return line == expected;
}

// Each test sets up an answer, marks the log, calls Fetch and then reads the outcome, the gate's
// lines and the server's hit count. The members are public because the set-up lambdas of the
// answer table stand outside the class and call Serve through a reference.
class DocumentDownloadTest : public rescue::testing::EngineTest {
 public:
  DocumentDownloadTest() {
    engine::Application::SetIdentifier(kIdentifier);
    // Ends in a slash because the folder is appended directly: "/" plus "Docs/" plus
    // "com.example.rescue.json" gives kPath.
    engine::ConfigServer::baseUrl = server.Url("/");
    engine.CreateScene("Splash", [this](engine::Scene& s) {
      engine::GameObject& root = s.CreateObject("KavoAllPlugins");
      // The gate has to be on, or the package's lines would not be written and the line checks
      // would find nothing.
      root.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
      managerObject = &root;
    });
  }
  ~DocumentDownloadTest() override {
    // The settings changed here are process-wide and would carry over into the next test, as would
    // a prefetch that nobody took. The members are still alive while this body runs, the loopback
    // server among them.
    engine::WebPrefetch::DropUnclaimed();
    engine::ConfigServer::baseUrl = RESCUE_CONFIG_HOST;
    engine::ConfigServer::offline = true;
    engine::WebSettings::blockingTimeoutSeconds = 4.0;
    engine::Application::SetIdentifier(kIdentifier);
  }

  // Also lifts the offline switch, which the destructor leaves on between tests. A case that does
  // not call Serve has to lift it itself if it wants to get past the offline refusal.
  void Serve(LoopbackServer::Answer answer, const std::string& path = kPath) {
    server.Set(path, std::move(answer));
    engine::ConfigServer::offline = false;
  }

  // The managers' wait: send, and hold until done or the blocking bound.
  DownloadedDocument Fetch() {
    return controller.download.Fetch(*managerObject, [this](std::shared_ptr<engine::WebRequest> www) {
      ++waits;
      // A request that SendEarly has already sent is not sent again here, only waited for; the
      // tests of the early request rely on that when they count one hit.
      www->SendAndWait(engine::WebSettings::blockingTimeoutSeconds);
      return www;
    });
  }

  std::vector<Line> GateLines() const {
    const std::string gate = "KavoLogsManager: ";
    std::vector<Line> out;
    // Lines that did not come through the gate are skipped, so the engine's own messages do not
    // upset the expected counts.
    for (const auto& line : log->Lines())
      if (line.text.rfind(gate, 0) == 0) out.push_back({line.level, line.text.substr(gate.size())});
    return out;
  }

  // Declared before the controller and so destroyed after it: a request the controller still holds
  // goes before its server does.
  LoopbackServer server;
  docs_test::DocsController controller;
  engine::GameObject* managerObject = nullptr;
  int waits = 0;
};

// ---------------------------------------------------------------- answers

struct AnswerCase {
  const char* name;
  // A plain function pointer, so the set-up lambdas cannot capture anything; what they need comes
  // through the fixture they are handed.
  void (*setUp)(DocumentDownloadTest&);
  DownloadOutcome outcome;
  std::vector<Line> lines;
  bool sent;  // the request reached the server
};


// The rows fall into three groups. A body that parses is the document; an error status or no
// answer sends the owner to its built-in copy; a body that arrives but is empty or does not parse
// is neither, and the owner gets no leave to fall back. The table copies kNotFound, which must
// therefore be defined above it.
const AnswerCase kAnswers[] = {
    {"ADocument", [](auto& t) { t.Serve(LoopbackServer::Body(R"({"On": true})")); }, DownloadOutcome::Document,
     {{kInfo, R"(GameObject: Received: {"On": true})"}}, true},
    {"NotFound", [](auto& t) { t.Serve(LoopbackServer::Body("no such file", 404)); }, DownloadOutcome::UseBuiltIn,
     {{kError, "GameObject: HTTP/1.1 404*"}, {kError, kNotFound}}, true},
    {"AServerError", [](auto& t) { t.Serve(LoopbackServer::Body("oops", 500)); }, DownloadOutcome::UseBuiltIn,
     {{kError, "GameObject: HTTP/1.1 500*"}, {kError, kNotFound}}, true},
    {"AnEmptyBody", [](auto& t) { t.Serve(LoopbackServer::Body("")); }, DownloadOutcome::NotADocument,
     {{kInfo, "GameObject: Received: "}, {kError, "GameObject: Error in json response format"}}, true},
    {"ABodyThatDoesNotParse", [](auto& t) { t.Serve(LoopbackServer::Body("<html>hello</html>")); },
     DownloadOutcome::NotADocument,
     {{kInfo, "GameObject: Received: <html>hello</html>"}, {kError, "GameObject: Error in json response format"}}, true},
    // A server that takes the request and never answers: the wait's bound ends it as no answer.
    {"AServerThatNeverAnswers",
     [](auto& t) {
       // Keeps the test short, and shows up in the expected line as "after 0.3".
       engine::WebSettings::blockingTimeoutSeconds = 0.3;
       t.Serve(LoopbackServer::Hang());
     },
     DownloadOutcome::UseBuiltIn, {{kError, "DocsController: Request timed out after 0.3*"}}, true},
    {"ARefusedConnection",
     [](auto&) {
       // Without this the offline refusal would answer first and the closed port would never be
       // tried.
       engine::ConfigServer::offline = false;
       engine::ConfigServer::baseUrl = "http://127.0.0.1:" + std::to_string(rescue::testing::ClosedLoopbackPort()) + "/";
     },
     DownloadOutcome::UseBuiltIn, {{kError, "DocsController: *"}}, false},
    // The configuration server's own rules: nothing goes out, and it reads as no answer.
    {"Offline", [](auto&) { engine::ConfigServer::offline = true; }, DownloadOutcome::UseBuiltIn,
     {{kError, "DocsController: Offline*"}}, false},
    {"AnHttpAddressOffLoopback",
     [](auto&) {
       engine::ConfigServer::offline = false;
       engine::ConfigServer::baseUrl = "http://config.example.com/";
     },
     DownloadOutcome::UseBuiltIn, {{kError, "DocsController: Refused*"}}, false},
};

class AnswerTest : public DocumentDownloadTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, LeavesTheOwnerWhatTheAnswerSaysWithItsLines) {
  const AnswerCase& c = GetParam();
  ASSERT_TRUE(server.ok());
  // The set-up runs before the mark and the fetch, since the address, the offline switch and the
  // time limit must be in place when the request is made.
  c.setUp(*this);
  log->Mark();
  const DownloadedDocument answer = Fetch();
  server.Release();

  EXPECT_EQ(answer.outcome, c.outcome);
  EXPECT_EQ(answer.document.has_value(), c.outcome == DownloadOutcome::Document);
  if (answer.document) {
    EXPECT_TRUE((*answer.document)["On"].AsBool());
    EXPECT_EQ(answer.text, R"({"On": true})");
  }
  // The wait is run once even in the rows where nothing is sent, such as Offline.
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(server.Hits(kPath) > 0, c.sent);

  const std::vector<Line> lines = GateLines();
  // An assertion rather than an expectation: the loop indexes both lists, and a shorter expected
  // list would be read past its end.
  ASSERT_EQ(lines.size(), c.lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(Matches(c.lines[i].text, lines[i].text)) << lines[i].text << " vs " << c.lines[i].text;
    EXPECT_EQ(lines[i].level, c.lines[i].level) << lines[i].text;
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(DocumentDownloadTest, AWaitThatEndsBeforeTheRequestIsDoneCountsAsNoAnswer) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body(R"({"On": true})"));
  log->Mark();
  // The callback hands the request back without sending it, so Fetch gets one that is not done and
  // must not take it for an empty document.
  const DownloadedDocument answer =
      controller.download.Fetch(*managerObject, [](std::shared_ptr<engine::WebRequest> www) { return www; });
  EXPECT_EQ(answer.outcome, DownloadOutcome::UseBuiltIn);
  ASSERT_EQ(GateLines().size(), 1u);
  EXPECT_EQ(GateLines()[0].level, kError);
  EXPECT_EQ(GateLines()[0].text, "DocsController: ") << "the request's error text, none yet";
}

TEST_F(DocumentDownloadTest, WithTheLogGateOffTheAnswerIsTheSameAndNothingIsWritten) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body("no such file", 404));
  kavo::KavoLogsManager::instance()->_DebugLog = false;
  log->Mark();
  EXPECT_EQ(Fetch().outcome, DownloadOutcome::UseBuiltIn);
  EXPECT_TRUE(GateLines().empty());
}

// ---------------------------------------------------------------- the address

TEST_F(DocumentDownloadTest, TheAddressIsTheFolderAndThePackageIdentifier) {
  ASSERT_TRUE(server.ok());
  engine::Application::SetIdentifier("com.example.other");
  Serve(LoopbackServer::Body("{}"), "/Docs/com.example.other.json");
  EXPECT_EQ(Fetch().outcome, DownloadOutcome::Document);
  EXPECT_EQ(server.Hits("/Docs/com.example.other.json"), 1);
  EXPECT_EQ(controller.baseURL, server.Url("/Docs/"));
  EXPECT_EQ(controller.packagesURL, "com.example.other.json");
  // The static function builds the same address without a controller, which is what lets a
  // prefetch and a later download agree on it.
  EXPECT_EQ(kavo::DocumentDownload::Url("Docs/"), controller.baseURL + controller.packagesURL);
}

TEST_F(DocumentDownloadTest, TheServersAddressIsReadAgainAtEachDownload) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body("{}"));
  LoopbackServer other;
  ASSERT_TRUE(other.ok());
  other.Set(kPath, LoopbackServer::Body("{}"));
  // The fixture has already pointed the setting at its own server; both servers could answer, so
  // the hit counts tell which address was used.
  engine::ConfigServer::baseUrl = other.Url("/");
  EXPECT_EQ(Fetch().outcome, DownloadOutcome::Document);
  EXPECT_EQ(other.Hits(kPath), 1);
  EXPECT_EQ(server.Hits(kPath), 0);
  EXPECT_EQ(controller.baseURL, other.Url("/Docs/"));
}

// ---------------------------------------------------------------- the request sent early

TEST_F(DocumentDownloadTest, TheRequestSentEarlyIsTheOneWaitedFor) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body("{}"));
  controller.download.SendEarly();
  EXPECT_EQ(controller.packagesURL, "com.example.rescue.json") << "aimed when sent";
  // Makes sure the first request is really out before SendEarly is called again, so that the count
  // of 1 below speaks for both calls.
  ASSERT_TRUE(server.WaitForHits(kPath, 1));
  controller.download.SendEarly();  // keeps the first
  EXPECT_EQ(Fetch().outcome, DownloadOutcome::Document);
  EXPECT_EQ(server.Hits(kPath), 1);
  EXPECT_EQ(Fetch().outcome, DownloadOutcome::Document);
  EXPECT_EQ(server.Hits(kPath), 2) << "taken once; a later download sends its own";
}

TEST_F(DocumentDownloadTest, ARequestSentEarlyForAnotherAddressIsNotTaken) {
  ASSERT_TRUE(server.ok());
  // The two documents differ in "On", so its value tells which address the answer came from: false
  // for the old identifier, true for the new one.
  Serve(LoopbackServer::Body(R"({"On": false})"));
  Serve(LoopbackServer::Body(R"({"On": true})"), "/Docs/com.example.other.json");
  controller.download.SendEarly();
  ASSERT_TRUE(server.WaitForHits(kPath, 1));
  engine::Application::SetIdentifier("com.example.other");
  const DownloadedDocument answer = Fetch();
  ASSERT_TRUE(answer.document);
  EXPECT_TRUE((*answer.document)["On"].AsBool()) << "the answer for this run's address";
  EXPECT_EQ(server.Hits("/Docs/com.example.other.json"), 1);
}

TEST_F(DocumentDownloadTest, ResetDropsTheRequestSentEarly) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body("{}"));
  controller.download.SendEarly();
  ASSERT_TRUE(server.WaitForHits(kPath, 1));
  // Clears the aimed file name and lets go of the pending request, so the fetch below has to send
  // a second one.
  controller.download.Reset();
  EXPECT_EQ(controller.packagesURL, "");
  EXPECT_EQ(Fetch().outcome, DownloadOutcome::Document);
  EXPECT_EQ(server.Hits(kPath), 2);
}

TEST_F(DocumentDownloadTest, AStartUpPrefetchIsTakenOverByTheRequestSentEarly) {
  ASSERT_TRUE(server.ok());
  Serve(LoopbackServer::Body("{}"));
  kavo::DocumentDownload::Prefetch("Docs/");
  ASSERT_TRUE(server.WaitForHits(kPath, 1));
  EXPECT_EQ(engine::WebPrefetch::Waiting(), 1);
  controller.download.SendEarly();
  // The waiting count falls from 1 to 0 because the controller now holds the prefetched request;
  // the single hit at the end shows that neither SendEarly nor Fetch sent another.
  EXPECT_EQ(engine::WebPrefetch::Waiting(), 0);
  EXPECT_EQ(Fetch().outcome, DownloadOutcome::Document);
  EXPECT_EQ(server.Hits(kPath), 1);
}

}  // namespace
