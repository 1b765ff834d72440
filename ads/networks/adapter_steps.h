#pragma once
// Small steps that several network adapters take the same way.
#include <optional>
#include <string>
#include <string_view>

#include "ads/networks/ad_network.h"

namespace kavo {

// A network has no id when the configuration gives none or the empty text.
inline bool NoId(const std::optional<std::string>& id) { return !id || id->empty(); }

// The banner list starts with `network` (only its first entry is consulted).
inline bool LedBy(const KavoBannerMediation& banner, AdNetworkName network) {
  return !banner._adNetworkName.empty() && banner._adNetworkName.front() == network;
}

// A successful show counted in analytics under `eventName`, when an analytics manager exists.
void LogShowEvent(std::string_view eventName);

// What every adapter does after its own line when its network grants a reward: the game's sound
// plays again, then the stored callback is paid.
void GrantReward(AdNetworkHost& host);

}  // namespace kavo
