#pragma once
// Wires the stand-in ad networks and the phone's native popup to the rest of the program:
// - while a full-screen ad is up the game is paused as on a phone: at the frame after the ad
//   went up every component gets OnApplicationPause(true) and the game's audio pauses; at the
//   frame after it went, OnApplicationPause(false) and the audio pause goes back to what it was
//   before the ad. The maker's house interstitial (KAVOADS) is a panel of the game, not an app
//   taking the foreground: it sends no OnApplicationPause; only the game's audio pauses, from the
//   frame after its panel opens until the frame after it closes;
// - a rewarded video closed before its end says so on screen for two seconds
//   (kVideoSkippedNotice), since it pays nothing;
// - the scenario runner's ad commands read and steer the stand-ins; "ads close" closes the
//   stand-in ad on screen, or else the house interstitial's panel as its close control would;
// - the window draws what they have on screen (app/ad_overlay.cpp).
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/scenario_ad_commands.h"

namespace rescue::app {

inline constexpr std::string_view kVideoSkippedNotice = "Video skipped: no reward";

// Installs the pause wiring for its lifetime (one per run, around the engine loop).
class AdPauseWiring {
 public:
  AdPauseWiring();
  ~AdPauseWiring();
  AdPauseWiring(const AdPauseWiring&) = delete;
  AdPauseWiring& operator=(const AdPauseWiring&) = delete;

 private:
  struct State {
    bool on = true;  // notifications still on their way after the wiring went do nothing
    bool audioPausedBeforeAd = false;
    bool audioPausedBeforeHouseAd = false;
  };
  std::shared_ptr<State> alive_ = std::make_shared<State>();
  int listener_ = 0;
  std::uint64_t houseOpening_ = 0;
  std::uint64_t houseClosed_ = 0;
};

AdHooks MakeAdHooks();

}  // namespace rescue::app
