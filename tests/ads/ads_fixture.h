#pragma once
// The package's ads on a fresh engine: stand-in SDKs and the mediation controller reset, the
// configuration server pointed at a loopback server of the test's own (offline until a test
// serves a document), and helpers that read the package's lines.
#include <optional>
#include <string>
#include <vector>

#include "ads/kavo_ads_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/loopback_server.h"

namespace rescue::testing {

class AdsTest : public EngineTest {
 public:
  static constexpr const char* kIdentifier = "com.example.rescue";
  static constexpr const char* kDocumentPath = "/AdsMediation/com.example.rescue.json";

  AdsTest();
  ~AdsTest() override;

  // The server answers the mediation document's address with `answer`, and the configuration
  // server is this loopback server from now on.
  void Serve(LoopbackServer::Answer answer);
  // The built-in "AdsData" reads `text` (nullopt: the resource is missing).
  void BuiltIn(std::optional<std::string> text);

  // The maker's root object as the game's scenes hold it: the log gate (on), the ads manager
  // with the given scene values, and the house interstitial. Nothing has run its first frame.
  kavo::KavoAdsManager& BuildRoot(bool allEnabled = false, bool testMode = false);
  // A root whose manager is disabled, so that its own start-up (download, event) stays out of
  // the way, holding these values: for tests that call the start-up steps themselves.
  kavo::KavoAdsManager& Configured(kavo::KavoAdNetworkIDS ids, kavo::KavoAdType records, bool testMode = false);
  // BuildRoot, then the first frame (the download and the start-up).
  kavo::KavoAdsManager& StartRoot(bool allEnabled = false, bool testMode = false);

  // The package's lines since the last mark, "KavoLogsManager: " dropped, so each starts with
  // the source's type name ("KavoAdsManager: ..."), plus every "Native alert: " line.
  std::vector<std::string> PackageLines() const;
  // The manager's own lines since the last mark, without any prefix, plus native alerts.
  std::vector<std::string> ManagerLines() const;
  // Runs frames until `seconds` of game time have passed (at whatever time scale is set).
  void RunGameSeconds(double seconds);

  LoopbackServer server;
  kavo::KavoAdsManager* manager = nullptr;
};

// Every id set to a recognisable text ("app", "banner", "inter", "rewarded", "plinth-game",
// "is-key").
kavo::KavoAdNetworkIDS AllIds();
// Records with the banner settings and the two test placeholders (GamePlayFail and PauseBtn
// interstitial, MainMenuRewarded rewarded) served by `interstitial` / `rewarded`.
kavo::KavoAdType Records(std::vector<kavo::AdNetworkName> interstitial, std::vector<kavo::AdNetworkName> rewarded,
                         std::vector<kavo::AdNetworkName> banner = {}, bool bannerEnabled = false,
                         kavo::BannerPosition position = kavo::BannerPosition::Top);

// A complete mediation document with the given lists, in the house format. Lists are JSON
// arrays of network names.
std::string Document(const std::string& interstitial, const std::string& rewarded, bool testMode = true,
                     const std::string& bannerNetworks = R"([])", bool bannerEnabled = false);

}  // namespace rescue::testing
