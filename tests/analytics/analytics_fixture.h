#pragma once
// The analytics manager on a fresh engine against a loopback configuration server of the
// test's own: the stand-in networks, the journal (in a fresh data folder), the controller and
// its notification reset; offline until a test serves a document.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analytics/kavo_analytics_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/loopback_server.h"

namespace rescue::testing {

class AnalyticsConfigTest : public EngineTest {
 public:
  static constexpr const char* kIdentifier = "com.example.rescue";
  static constexpr const char* kDocumentPath = "/KavoAnalytics/com.example.rescue.json";

  AnalyticsConfigTest();
  ~AnalyticsConfigTest() override;

  // The server answers the analytics document's address with `answer`; the configuration
  // server is this loopback server, online, from now on.
  void Serve(LoopbackServer::Answer answer);
  // The built-in "AnalyticsData" reads `text` (nullopt: the resource is missing).
  void BuiltIn(std::optional<std::string> text);

  // The splash as the game builds it: the log gate (on) and, beside it, the manager with these
  // scene values. Nothing has run its first frame.
  kavo::KavoAnalyticsManager& Build(bool enabled = false, bool debugMode = false,
                                    kavo::KavoAdAnalyticsIDS ids = SceneIds());
  static kavo::KavoAdAnalyticsIDS SceneIds();  // "scene-flurry", "scene-onesignal"

  // The package's lines since the last mark, "KavoLogsManager: " dropped, so each starts with
  // the source's type name ("KavoAnalyticsManager: ...").
  std::vector<std::string> PackageLines() const;

  std::filesystem::path folder;
  std::filesystem::path previousFolder;
  LoopbackServer server;
  kavo::KavoAnalyticsManager* manager = nullptr;
};


}  // namespace rescue::testing
