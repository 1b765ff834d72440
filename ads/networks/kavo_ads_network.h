#pragma once
// The house ads adapter (KAVOADS): the maker's cross-promotion interstitial. It has no rewarded
// video and loads nothing itself (the cross promotion fetches its own content); around its
// interstitial every network's banner steps aside, unless game code has hidden the banner.
#include <functional>
#include <string>
#include <vector>

#include "ads/networks/ad_network.h"

namespace kavo {

class KavoAdsNetwork : public AdNetwork {
 public:
  explicit KavoAdsNetwork(AdNetworkHost& host) : host_(host) {}
  ~KavoAdsNetwork() override { Shutdown(); }
  KavoAdsNetwork(const KavoAdsNetwork&) = delete;
  KavoAdsNetwork& operator=(const KavoAdsNetwork&) = delete;

  AdNetworkName name() const override { return AdNetworkName::KAVOADS; }
  void Initialise() override { intializeKavoVrossPromotion(); }
  bool Serves(AdKind kind) const override { return kind == AdKind::Interstitial; }
  void Load(AdKind) override {}
  bool ReloadsAfterShow(AdKind) const override { return false; }
  bool Show(AdKind kind) override { return kind == AdKind::Interstitial && ShowKavoAdsInterstitial(); }
  bool Ready(AdKind kind) const override;
  void Shutdown() override;

  // Subscribes to the house interstitial's loaded, opening and closed events.
  void intializeKavoVrossPromotion();
  bool ShowKavoAdsInterstitial();

  void CrossPromoInterstitial__onAdLoaded(const std::string& type);
  void CrossPromoInterstitial__onAdOpening(const std::string& type);
  void CrossPromoInterstitial__onAdClosed(const std::string& type);

  bool subscribed() const { return !unsubscribers_.empty(); }

 private:
  AdNetworkHost& host_;
  std::vector<std::function<void()>> unsubscribers_;
};

}  // namespace kavo
