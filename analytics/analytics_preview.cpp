/*
 * Runs an analytics document through the real controller and manager on a temporary engine and
 * records what they did. Shared state is cleared first, then a scene is built, the document
 * applied, and the results read while the manager still exists. The log lines are copied once the
 * engine is gone, and the shared state is cleared again before returning.
 */
#include "analytics/analytics_preview.h"

#include <filesystem>
#include <memory>

#include "analytics/kavo_analytics_manager.h"
#include "analytics/kavo_analytics_server_controller.h"
#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/json/json_node.h"
#include "engine/web/config_server.h"
#include "package/document_download.h"
#include "package/kavo_logs_manager.h"
#include "package/preview_sandbox.h"
#include "sdks/analytics_journal.h"
#include "sdks/flurry_analytics.h"
#include "sdks/plinth_analytics.h"

namespace kavo {

namespace {


void ResetAnalyticsStandIns() {
  sdks::FlurryAnalytics::Reset();
  sdks::PlinthAnalytics::Reset();
  sdks::AnalyticsJournal::Reset();
}

}  // namespace

bool AnalyticsPreview::Logged(std::string_view text) const {
  for (const Line& line : lines)
    if (line.text == text) return true;
  return false;
}

AnalyticsPreview PreviewAnalytics(std::string_view documentText) {
  AnalyticsPreview preview;
  // This test comes before anything is reset, so a refused preview leaves the running program's
  // analytics state and data folder as they were.
  if (PreviewSandbox::EngineRunning()) {
    preview.lines.push_back({true, "PreviewAnalytics: an engine is running; a preview needs a program of its own"});
    return preview;
  }

  // Nothing may leave the machine (the manager puts its own request in flight when it wakes),
  // and the stand-ins' journal gets no file: without a data folder it keeps to memory.
  PreviewSandbox sandbox;
  // Kept so that the last step can put the caller's folder back.
  const std::filesystem::path dataFolder = engine::Application::dataFolder();
  engine::Application::SetDataFolder({});
  ResetAnalyticsStandIns();
  KavoAnalyticsServerController& controller = KavoAnalyticsServerController::Instance();
  controller.Reset();
  KavoAnalyticsServerController::onPopulateKavoAdsParmsCallback.Clear();
  {
    // The enclosing block bounds the engine's life. `manager` points into its scene, so whatever
    // is wanted from it must be copied before the block closes.
    engine::Engine engine;
    KavoAnalyticsManager* manager = nullptr;
    engine.CreateScene("Splash", [&](engine::Scene& s) {
      engine::GameObject& root = s.CreateObject("KavoAllPlugins");
      root.AddComponent<KavoLogsManager>()._DebugLog = true;
      manager = &root.AddComponent<KavoAnalyticsManager>();  // subscribes to the notification
    });
    sandbox.Mark();  // the manager's own early request is not part of the answer

    bool raised = false;
    // The handler writes to a local by reference, so it has to be unsubscribed before `raised`
    // goes out of scope. If the document does not parse, the controller is not called and
    // `configured` takes the value false.
    auto token = KavoAnalyticsServerController::onPopulateKavoAdsParmsCallback.Subscribe([&raised] { raised = true; });
    const std::optional<engine::JsonNode> document = engine::JsonNode::Parse(documentText);
    if (document) {
      preview.parsed = true;
      controller.populateKavoAnalyticsParamsFromResponse(*document, *manager);
      // A DebugMode key counts only if the manager ends up enabled: a document that carries the
      // key but turns analytics off leaves this false.
      preview.debugModeRead = manager->_AnalyticsEnabled && (*document)["DebugMode"].Exists();
    } else {
      // What the download writes for a body that does not parse; nothing is applied.
      DocumentDownload::LogNotADocument(manager->gameObject());
    }
    KavoAnalyticsServerController::onPopulateKavoAdsParmsCallback.Unsubscribe(token);
    preview.configured = raised;
    preview.analyticsEnabled = manager->_AnalyticsEnabled;
    preview.debugMode = manager->_DebugMode;
    preview.flurryId = manager->_adAnalyticsIDS._FlurryID;
    preview.oneSignalId = manager->_adAnalyticsIDS._OneSignalID;
    preview.flurryStarted = sdks::FlurryAnalytics::isStarted();
    // Without a start there is no configuration to report, so the key stays empty and logging
    // false.
    if (preview.flurryStarted) {
      preview.flurryKey = sdks::FlurryAnalytics::config().apiKey;
      preview.flurryLogging = sdks::FlurryAnalytics::config().logEnabled;
    }
    preview.plinthStarted = sdks::PlinthAnalytics::gameStartCount() > 0;
    preview.plinthDebug = sdks::PlinthAnalytics::debugMode();
  }
  sandbox.CopyLines(preview.lines, /*packageOnly=*/true);
  // Success is inferred from the absence of an error line, so the lines must be copied first. The
  // match is exact: if the logged wording changes, this text must change with it, or failed reads
  // would count as successful.
  preview.idsRead = preview.analyticsEnabled && !preview.Logged("KavoAnalyticsServerController: Error in json response format");
  controller.Reset();
  KavoAnalyticsServerController::onPopulateKavoAdsParmsCallback.Clear();
  ResetAnalyticsStandIns();
  engine::Application::SetDataFolder(dataFolder);
  return preview;
}

}  // namespace kavo
