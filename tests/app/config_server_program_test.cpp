// The program against real configuration servers on 127.0.0.1, through the command line:
// --config-host, --offline, --config-ca and --ads-report, each run ending with the mediation
// report that tells where the document came from.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/data_folder.h"
#include "tests/support/loopback_server.h"
#include "tests/support/shell_command.h"

namespace {

using rescue::testing::CommandOutput;
using rescue::testing::RunCommand;
using rescue::testing::FileText;

using rescue::testing::LoopbackServer;
using rescue::testing::TestCertificate;

constexpr const char* kDocumentPath = "/AdsMediation/com.example.rescue.json";
constexpr const char* kAnalyticsPath = "/KavoAnalytics/com.example.rescue.json";

// Ads on, no test mode, AdMob alone at GamePlayFail: unlike the built-in document.
constexpr const char* kServerDocument = R"({
  "AllEnabled": true,
  "TestMode": false,
  "AdIDs": {"AdmobAppID": "app", "AdmobInterstitialID": "inter"},
  "AdType": {"Interstitial": {"placeholder": {"GamePlayFail": {"Network": ["Admob"]}}}}
})";

struct ProgramRun {
  int exitCode = -1;
  std::string report;  // stdout
  std::string log;     // stderr
};

ProgramRun Rescue(const std::string& arguments) {
  const auto folder = engine::MakeTemporaryDataFolder();
  const auto errFile = folder / "stderr.txt";
  const std::string command = std::string(RESCUE_BINARY) + " --headless --ads-report --data-dir " + folder.string() + " " +
                              arguments + " 2>" + errFile.string();
  ProgramRun run;
  const CommandOutput output = RunCommand(command);
  run.report = output.out;
  run.exitCode = output.exitCode;
  run.log = FileText(errFile);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return run;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ConfigServerProgramTest, DocumentFromALoopbackServer) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.Set(kDocumentPath, LoopbackServer::Body(kServerDocument));
  const ProgramRun run = Rescue("--config-host " + server.Url("/"));
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_TRUE(Has(run.report, "ads: on   test mode: off   document: server")) << run.report;
  EXPECT_TRUE(Has(run.report, "  interstitial GamePlayFail: ADMOB\n")) << run.report;
  EXPECT_FALSE(Has(run.report, "MainMenuPlay")) << run.report;
  EXPECT_EQ(server.Hits(kDocumentPath), 1);
}

TEST(ConfigServerProgramTest, EveryWayOfNotGettingTheDocumentFallsBackToTheBuiltInOne) {
  struct Case {
    const char* what;
    LoopbackServer::Answer answer;
    const char* logged;
  };
  const Case cases[] = {
      {"unknown package", LoopbackServer::Body("no such file", 404), "Package Name: com.example.rescue.json not Found On Server"},
      {"server failure", LoopbackServer::Body("broken", 500), "Package Name: com.example.rescue.json not Found On Server"},
      {"never answers", LoopbackServer::Hang(), "Request timed out after "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    server.Set(kDocumentPath, c.answer);
    server.Set(kAnalyticsPath, LoopbackServer::Hang());
    const ProgramRun run = Rescue("--http-timeout 0.3 --config-host " + server.Url("/"));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(Has(run.report, "document: built-in")) << run.report;
    EXPECT_TRUE(Has(run.log, c.logged)) << run.log;
    EXPECT_EQ(server.Hits(kDocumentPath), 1);
  }
}

TEST(ConfigServerProgramTest, BothDocumentsAreInFlightBeforeTheFirstFrameWaits) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.Set(kDocumentPath, LoopbackServer::Hang());
  server.Set(kAnalyticsPath, LoopbackServer::Hang());
  const ProgramRun run = Rescue("--http-timeout 0.3 --config-host " + server.Url("/"));
  EXPECT_EQ(run.exitCode, 0) << run.log;
  // Both reached the server although neither was ever answered: they were sent side by side.
  EXPECT_EQ(server.Hits(kDocumentPath), 1);
  EXPECT_EQ(server.Hits(kAnalyticsPath), 1);
}

TEST(ConfigServerProgramTest, OfflineAndRefusedAddressesNeverReachTheNetwork) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.Set(kDocumentPath, LoopbackServer::Body(kServerDocument));

  const ProgramRun offline = Rescue("--offline --config-host " + server.Url("/"));
  EXPECT_EQ(offline.exitCode, 0);
  EXPECT_TRUE(Has(offline.report, "document: built-in")) << offline.report;
  EXPECT_TRUE(Has(offline.log, "Offline: requests to the configuration server are switched off")) << offline.log;
  EXPECT_EQ(server.Hits(kDocumentPath), 0);

  const ProgramRun refused = Rescue("--config-host http://config.example.com/");
  EXPECT_EQ(refused.exitCode, 0);
  EXPECT_TRUE(Has(refused.report, "document: built-in")) << refused.report;
  EXPECT_TRUE(Has(refused.log, "Refused the configuration server address http://config.example.com/: it must be an https "
                               "address (http only for 127.0.0.1, ::1 or localhost)"))
      << refused.log;
}

TEST(ConfigServerProgramTest, HttpsServerIsTrustedThroughTheExtraAuthorityOnly) {
  TestCertificate certificate;
  LoopbackServer tls(certificate.certificateFile(), certificate.keyFile());
  ASSERT_TRUE(tls.ok());
  tls.Set(kDocumentPath, LoopbackServer::Body(kServerDocument));

  const ProgramRun untrusted = Rescue("--config-host " + tls.Url("/"));
  EXPECT_TRUE(Has(untrusted.report, "document: built-in")) << untrusted.report;
  EXPECT_EQ(tls.Hits(kDocumentPath), 0) << "a server nobody vouches for was given the request";

  const ProgramRun trusted = Rescue("--config-host " + tls.Url("/") + " --config-ca " + certificate.certificateFile());
  EXPECT_EQ(trusted.exitCode, 0) << trusted.log;
  EXPECT_TRUE(Has(trusted.report, "document: server")) << trusted.report << trusted.log;
  EXPECT_EQ(tls.Hits(kDocumentPath), 1);
}

}  // namespace
