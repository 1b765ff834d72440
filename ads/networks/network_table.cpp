/*
 * Builds the mediation's adapters from a constant table of factory functions; each gets the same
 * host, and the returned vector owns them.
 */
#include "ads/networks/network_table.h"

#include "ads/networks/admob_network.h"
#include "ads/networks/iron_source_network.h"
#include "ads/networks/kavo_ads_network.h"
#include "ads/networks/plinth_network.h"

namespace kavo {

namespace {

using MakeAdapter = std::unique_ptr<AdNetwork> (*)(AdNetworkHost&);

// Returning the base class pointer gives every instance the same signature, which is what lets
// plain function pointers fill the table.
template <typename Network>
std::unique_ptr<AdNetwork> Make(AdNetworkHost& host) {
  return std::make_unique<Network>(host);
}

constexpr MakeAdapter kNetworks[] = {
    Make<AdmobNetwork>,
    Make<PlinthNetwork>,
    Make<KavoAdsNetwork>,
    Make<IronSourceNetwork>,
};

}  // namespace

std::vector<std::unique_ptr<AdNetwork>> MakeAdNetworks(AdNetworkHost& host) {
  std::vector<std::unique_ptr<AdNetwork>> networks;
  for (MakeAdapter make : kNetworks) networks.push_back(make(host));
  return networks;
}

bool PassedOverSilently(AdNetworkName network) { return network == AdNetworkName::FACEBOOK; }

}  // namespace kavo
