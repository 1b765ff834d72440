#pragma once
// What the game would do with a mediation document, found by letting the game's own reader and
// start-up do it: a throw-away ads manager (with its log gate on and the house interstitial
// beside it) on an engine of its own, the document applied to it by the mediation controller as
// if the server had sent it, and the networks initialised by the configuration event exactly as
// on a device. The lines the package writes and the state of the manager and the stand-in SDKs
// afterwards are the answer.
//
// For tools such as the maker's document checker, not for a running game: it resets the ad
// stand-ins and the mediation controller, and replaces the current engine while it runs.
#include <string>
#include <string_view>
#include <vector>

#include "ads/kavo_ad_types.h"

namespace kavo {

struct MediationPreview {
  struct Line {
    bool error = false;
    std::string text;  // without the "KavoLogsManager: " prefix, e.g. "KavoAdsManager: Admob App Id empty"
  };
  struct Placeholder {
    std::string kind;     // "interstitial" or "rewarded"
    PlaceholderName name = PlaceholderName::NONE;
    std::string key;      // the document's key for it (differs from ToString(name) when NONE)
    std::vector<AdNetworkName> networks;  // priority order, duplicates and NONE kept
    std::vector<std::string> networkTexts;  // the document's texts, position by position
  };
  // One ad kind of one network: set up for the run or not.
  struct Setup {
    AdNetworkName network = AdNetworkName::NONE;
    std::string kind;  // "banner", "interstitial", "rewarded"
    bool ready = false;
  };

  bool parsed = false;      // false: the game logs "Error in json response format", keeps the scene values
  bool adsEnabled = false;  // the manager's _AllEnabled afterwards
  bool testMode = false;
  bool configured = false;  // the configuration event was raised: networks were initialised
  std::vector<Line> lines;  // every line of the package, in order
  std::vector<Placeholder> placeholders;  // interstitial ones first, then rewarded, document order
  std::vector<Setup> setups;  // AdMob banner/interstitial/rewarded, PLINTH, KAVOADS, IronSource
  bool bannerEnabled = false;
  std::vector<AdNetworkName> bannerNetworks;

  bool Ready(AdNetworkName network, std::string_view kind) const;
};

// `documentText` as the body of the server's answer for this package.
MediationPreview PreviewMediation(std::string_view documentText);

// Whether the game has an adapter that can serve `kind` ("interstitial" or "rewarded") from
// `network`. FACEBOOK and APPLOVIN can be named but are never served; KAVOADS serves
// interstitials only.
bool HasAdapter(AdNetworkName network, std::string_view kind);

}  // namespace kavo
