#pragma once
// A read-only picture of the ad mediation for the mediation debugger: ads on or off, test mode,
// where the configuration came from, each network's initialisation and per-kind ready state,
// every placeholder with its networks, and the latest lines of the ads manager. Built from the
// live manager and the stand-in SDKs at the moment of the call; main thread only.
#include <string>
#include <vector>

namespace kavo {

struct MediationReport {
  struct KindState {
    std::string kind;  // "banner", "interstitial", "rewarded"
    bool ready = false;
    std::string note;  // e.g. "hidden", "loading", "no id", "" when nothing to add
  };
  struct NetworkState {
    std::string name;  // "ADMOB", "PLINTH", "KAVOADS", "IRONSOURCE"
    bool initialised = false;
    std::vector<KindState> kinds;
  };
  struct PlaceholderState {
    std::string kind;         // "interstitial" or "rewarded"
    std::string placeholder;  // identifier, e.g. "GamePlayFail"
    std::vector<std::string> networks;  // identifiers in priority order
  };
  struct BannerState {
    bool enabled = false;
    std::string position;  // identifier, e.g. "Top"
    std::string size;
    std::vector<std::string> networks;
  };

  bool managerPresent = false;
  bool adsEnabled = false;
  bool testMode = false;
  std::string source = "none";  // "server", "built-in" or "none"
  std::vector<NetworkState> networks;
  BannerState banner;
  std::vector<PlaceholderState> placeholders;
  std::vector<std::string> recentLines;  // oldest first, at most KavoAdsManager::kRecentLines
};

MediationReport BuildMediationReport();
// The report as plain text lines, for printing and for drawing line by line.
std::vector<std::string> RenderMediationReport(const MediationReport& report);

}  // namespace kavo
