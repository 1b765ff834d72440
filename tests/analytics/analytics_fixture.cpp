/*
 * Points the process-wide data folder, identifier and configuration address at a temporary folder
 * and a loopback server, and puts them back when the test ends. A test picks its document with
 * Serve or BuiltIn, calls Build for the splash scene, and runs frames itself. Since these settings
 * are shared by the whole process, whatever a test can change through the fixture has to be
 * restored in the destructor.
 */
#include "tests/analytics/analytics_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "analytics/kavo_analytics_server_controller.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/resources/resources.h"
#include "engine/web/config_server.h"
#include "engine/web/web_settings.h"
#include "package/kavo_logs_manager.h"
#include "sdks/analytics_journal.h"
#include "sdks/flurry_analytics.h"
#include "sdks/plinth_analytics.h"

namespace rescue::testing {

namespace {
void ResetNetworks() {
  sdks::AnalyticsJournal::Reset();
  sdks::FlurryAnalytics::Reset();
  sdks::PlinthAnalytics::Reset();
  kavo::KavoAnalyticsServerController::Instance().Reset();
  kavo::KavoAnalyticsServerController::onPopulateKavoAdsParmsCallback.Clear();
}
}  // namespace

AnalyticsConfigTest::AnalyticsConfigTest()
    : folder(engine::MakeTemporaryDataFolder()), previousFolder(engine::Application::dataFolder()) {
  engine::Application::SetDataFolder(folder);
  engine::Application::SetIdentifier(kIdentifier);
  engine::ConfigServer::baseUrl = server.Url("/");
  // Comes after the folder switch because the journal is kept in the data folder.
  ResetNetworks();
}

AnalyticsConfigTest::~AnalyticsConfigTest() {
  ResetNetworks();
  engine::Resources::ClearOverrides();
  engine::ConfigServer::baseUrl = RESCUE_CONFIG_HOST;
  // The constructor does not set this, so a test starts offline only because the one before it
  // ended here.
  engine::ConfigServer::offline = true;
  engine::WebSettings::blockingTimeoutSeconds = 4.0;
  engine::Application::SetDataFolder(previousFolder);
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

void AnalyticsConfigTest::Serve(LoopbackServer::Answer answer) {
  server.Set(kDocumentPath, std::move(answer));
  engine::ConfigServer::offline = false;
}

void AnalyticsConfigTest::BuiltIn(std::optional<std::string> text) {
  engine::Resources::Override("AnalyticsData", std::move(text));
}

kavo::KavoAdAnalyticsIDS AnalyticsConfigTest::SceneIds() {
  kavo::KavoAdAnalyticsIDS ids;
  ids._FlurryID = "scene-flurry";
  ids._OneSignalID = "scene-onesignal";
  return ids;
}

kavo::KavoAnalyticsManager& AnalyticsConfigTest::Build(bool enabled, bool debugMode, kavo::KavoAdAnalyticsIDS ids) {
  // The callback has run by the time CreateScene returns, which is why `manager` can be
  // dereferenced below. The fields are filled in here so that the manager wakes with them.
  engine.CreateScene("Splash", [&](engine::Scene& s) {
    engine::GameObject& root = s.CreateObject("KavoAllPlugins");
    root.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
    auto& m = root.AddComponent<kavo::KavoAnalyticsManager>();
    m._AnalyticsEnabled = enabled;
    m._DebugMode = debugMode;
    m._adAnalyticsIDS = std::move(ids);
    manager = &m;
  });
  return *manager;
}

std::vector<std::string> AnalyticsConfigTest::PackageLines() const {
  const std::string gate = "KavoLogsManager: ";
  std::vector<std::string> out;
  // With position 0, rfind can match only at the start, so this is a prefix test; lines that did
  // not pass through the log gate are left out.
  for (const auto& line : log->Lines())
    if (line.text.rfind(gate, 0) == 0) out.push_back(line.text.substr(gate.size()));
  return out;
}

}  // namespace rescue::testing
