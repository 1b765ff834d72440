#pragma once
// The scenario commands for the ad network stand-ins and the native alert:
//   ads NETWORK fill yes|no, ads NETWORK end finish|skip|fail, ads close,
//   expect-ad NETWORK KIND N, expect-alert TEXT.
// NETWORK is ADMOB, PLINTH, IRONSOURCE or all (expect-ad also takes KAVOADS); KIND is banner,
// interstitial or rewarded. The runner hands these lines here; the app wires the hooks to the
// stand-ins (app/game_hooks.cpp).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rescue::app {

enum class AdEnd { Finish, Skip, Fail };

struct AdHooks {
  // `network` is one stand-in network's name (ADMOB, PLINTH, IRONSOURCE); "all" is spread over
  // them by the runner.
  std::function<void(const std::string& network, bool fill)> setFill;
  std::function<void(const std::string& network, AdEnd end)> setEnd;
  // The player closes the ad on screen; false when none is up.
  std::function<bool()> closeAd;
  // Ads of `kind` that `network` (also KAVOADS) put on screen since the last mark.
  std::function<int(const std::string& network, const std::string& kind)> shownSinceMark;
  // Texts of the native alerts shown since the last mark, in order.
  std::function<std::vector<std::string>()> alertsSinceMark;
  // Starts the window of shownSinceMark and alertsSinceMark.
  std::function<void()> mark;
};

struct AdCommandResult {
  bool handled = false;  // the line was one of the ad commands
  std::optional<std::string> failure;  // "expected ..., got ..."
};

AdCommandResult RunAdCommand(const std::string& command, const std::string& rest, const AdHooks& hooks);

}  // namespace rescue::app
