#pragma once
// What the scenario commands need from the game and the package: plain functions that the app
// wires to the selection state, the analytics record, the autopilot and the ad network stand-ins
// (app/game_hooks.cpp, app/ad_stage_wiring.cpp). An empty hook makes its commands fail with
// "expected ..., got none".
#include <functional>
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

struct ScenarioHooks {
  std::function<void(int)> setMode;
  std::function<void(int)> setLevel;
  std::function<int()> mode;
  std::function<int()> level;
  std::function<int(const std::string&)> eventCount;  // forwarded since the last mark
  std::function<void()> markEvents;
  std::function<bool(bool)> autopilot;  // false when there is no autopilot to switch
  AdHooks ads;  // the ad network stand-ins and the native alert
};

}  // namespace rescue::app
