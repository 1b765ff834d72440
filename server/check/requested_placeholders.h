#pragma once
// The places where the game asks the ads manager for an ad, by kind: the interstitials of the
// menus (play, vehicle next, settings, the location button), of the mission (pause, complete,
// fail), and the rewarded videos of the menus, the level unlock, the vehicle screens and the
// video-reward panel. Kept beside the game's calls in game/, menus/ and wallet/.
#include <vector>

#include "ads/kavo_ad_types.h"

namespace rescue::server {

struct RequestedPlaceholder {
  const char* kind;  // "interstitial" or "rewarded"
  kavo::PlaceholderName name;
};

inline const std::vector<RequestedPlaceholder>& RequestedPlaceholders() {
  using P = kavo::PlaceholderName;
  static const std::vector<RequestedPlaceholder> list{
      {"interstitial", P::MainMenuPlay},     {"interstitial", P::ItemSelectNext}, {"interstitial", P::GamePlayComplete},
      {"interstitial", P::GamePlayFail},     {"interstitial", P::SettingsBtn},    {"interstitial", P::PauseBtn},
      {"interstitial", P::Location1},        {"rewarded", P::MainMenuRewarded},   {"rewarded", P::LvlSelectionRewarded},
      {"rewarded", P::RewardedLocation1},    {"rewarded", P::RewardedLocation2},
  };
  return list;
}

}  // namespace rescue::server
