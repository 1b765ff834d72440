#pragma once
// The networks the mediation can serve: one entry each, in the order they are set up (which is
// also the order their banners step aside for the house interstitial). A new network is a new
// adapter and one entry here.
#include <memory>
#include <vector>

#include "ads/networks/ad_network.h"

namespace kavo {

// One adapter per entry of the table, each reaching back to `host`.
std::vector<std::unique_ptr<AdNetwork>> MakeAdNetworks(AdNetworkHost& host);

// A network the document may name that has ids but no adapter: the priority walks pass it by
// without a line.
bool PassedOverSilently(AdNetworkName network);

}  // namespace kavo
