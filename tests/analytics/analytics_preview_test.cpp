// The analytics preview: the game's reader and network start-up run on an engine of the
// preview's own, nothing is sent or written to the journal, and one preview leaves nothing
// behind for the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analytics/analytics_preview.h"
#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/web/config_server.h"
#include "sdks/analytics_journal.h"
#include "sdks/flurry_analytics.h"
#include "sdks/plinth_analytics.h"
#include "tests/support/loopback_server.h"

namespace {

using kavo::AnalyticsPreview;
using kavo::PreviewAnalytics;

// Both switches on and both identifiers present: each flag of the result should come out true, and
// anything left behind would show up in a later preview.
constexpr const char* kFull =
    R"({"AnalyticsEnabled": true, "DebugMode": true, "AnalyticsIDs": {"FlurryID": "flurry-key", "OneSignalID": "os"}})";

TEST(AnalyticsPreviewTest, SendsNothingWritesNoJournalAndLeavesTheRunsSwitchesAsTheyWere) {
  rescue::testing::LoopbackServer server;
  ASSERT_TRUE(server.ok());
  const std::string oldBase = engine::ConfigServer::baseUrl;
  engine::ConfigServer::baseUrl = server.Url("/");
  // Online with a server that really listens, so a request made by the preview would arrive and be
  // counted instead of failing unnoticed.
  engine::ConfigServer::offline = false;
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "rescue-analytics-preview-test";
  // A journal left from an earlier run would otherwise be taken for one written by the preview.
  std::filesystem::remove_all(data);
  engine::Application::SetDataFolder(data);

  const AnalyticsPreview p = PreviewAnalytics(kFull);

  EXPECT_FALSE(engine::ConfigServer::offline);
  EXPECT_EQ(engine::Application::dataFolder(), data);
  EXPECT_EQ(server.Hits("/KavoAnalytics/com.example.rescue.json"), 0);
  EXPECT_FALSE(std::filesystem::exists(data / std::string(sdks::AnalyticsJournal::kFileName)));
  EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);
  EXPECT_FALSE(sdks::FlurryAnalytics::isStarted()) << "the stand-ins are back to never started";
  EXPECT_EQ(sdks::PlinthAnalytics::gameStartCount(), 0);
  // Only EXPECTs stand between the changes to these globals and this point, so a failed check
  // cannot skip the restoring. An ASSERT added above would.
  engine::ConfigServer::offline = true;
  engine::ConfigServer::baseUrl = oldBase;
  engine::Application::SetDataFolder({});
  std::filesystem::remove_all(data);

  EXPECT_TRUE(p.parsed && p.analyticsEnabled && p.configured);
  EXPECT_TRUE(p.debugMode && p.debugModeRead && p.idsRead);
  EXPECT_TRUE(p.flurryStarted);
  EXPECT_EQ(p.flurryKey, "flurry-key");
  EXPECT_TRUE(p.flurryLogging);
  EXPECT_TRUE(p.plinthStarted && p.plinthDebug);
  EXPECT_EQ(p.oneSignalId, "os");
}

struct Case {
  const char* name;
  const char* document;
  bool parsed, enabled, configured, flurry, plinth;
  // Includes the source's type name, but not the log gate's prefix.
  const char* line;  // a line of the game's, exactly
};

TEST(AnalyticsPreviewTest, TellsWhatTheGameDoesWithEachDocument) {
  // A missing switch counts as off, even with identifiers present. A missing Flurry id stops only
  // Flurry: the engine's service still starts. Without an AnalyticsIDs object the format error is
  // logged, yet analytics still count as configured. The last text is cut off inside `true`, so
  // nothing parses and all five flags are false.
  const Case cases[] = {
      {"all on", kFull, true, true, true, true, true, "KavoAnalyticsManager: Analytics are enabled From Server Side"},
      {"analytics off with ids", R"({"AnalyticsEnabled": false, "AnalyticsIDs": {"FlurryID": "k"}})", true, false, false, false, false,
       "KavoAnalyticsManager: Analytics are Disabled From Server Side"},
      {"no switch", R"({"AnalyticsIDs": {"FlurryID": "k"}})", true, false, false, false, false,
       "KavoAnalyticsManager: Analytics are Disabled From Server Side"},
      {"no Flurry id", R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"OneSignalID": "os"}})", true, true, true, false, true,
       "KavoAnalyticsManager: Flurry Id empty"},
      {"no ids at all", R"({"AnalyticsEnabled": true})", true, true, true, false, true,
       "KavoAnalyticsServerController: Error in json response format"},
      {"not a document", "{\"AnalyticsEnabled\": tru", false, false, false, false, false, "GameObject: Error in json response format"},
  };
  for (const Case& c : cases) {
    // Previews run back to back in one process, so each row also relies on the one before having
    // cleaned up.
    const AnalyticsPreview p = PreviewAnalytics(c.document);
    EXPECT_EQ(p.parsed, c.parsed) << c.name;
    EXPECT_EQ(p.analyticsEnabled, c.enabled) << c.name;
    EXPECT_EQ(p.configured, c.configured) << c.name;
    EXPECT_EQ(p.flurryStarted, c.flurry) << c.name;
    EXPECT_EQ(p.plinthStarted, c.plinth) << c.name;
    EXPECT_TRUE(p.Logged(c.line)) << c.name << ": no line \"" << c.line << "\"";
  }
}

TEST(AnalyticsPreviewTest, OnePreviewLeavesNothingBehindForTheNext) {
  const AnalyticsPreview first = PreviewAnalytics(kFull);
  ASSERT_TRUE(first.flurryStarted);
  // Leaves out DebugMode and gives an empty AnalyticsIDs, so a started Flurry or a debug mode that
  // is on could only come from the first document.
  const AnalyticsPreview second = PreviewAnalytics(R"({"AnalyticsEnabled": true, "AnalyticsIDs": {}})");
  EXPECT_FALSE(second.flurryStarted) << "Flurry was started by the first preview only";
  EXPECT_FALSE(second.debugMode) << "the scene's debug mode, not the first document's";
  EXPECT_TRUE(second.Logged("KavoAnalyticsManager: Flurry Id empty"));
  EXPECT_FALSE(second.Logged("KavoAnalyticsManager: Analytics are Disabled From Server Side"));
}

TEST(AnalyticsPreviewTest, RefusesWhileAnEngineRuns) {
  // Merely existing makes this engine the current one, and the preview needs to set up its own. It
  // must refuse, say so in an error line and leave the running engine current.
  engine::Engine running;
  const AnalyticsPreview p = PreviewAnalytics(kFull);
  EXPECT_FALSE(p.parsed);
  // An ASSERT because the first line is indexed next.
  ASSERT_FALSE(p.lines.empty());
  EXPECT_TRUE(p.lines[0].error);
  EXPECT_EQ(engine::Engine::TryCurrent(), &running);
}

}  // namespace
