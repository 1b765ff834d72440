#pragma once
// The adapter of the engine vendor's network (PLINTH): two placements, "video" for interstitials
// and "rewardedVideo" for rewarded videos, and the network's four notifications, for which the
// adapter is the network's listener. A Finished "rewardedVideo" pays only while a rewarded show
// of this adapter is open; any Finished show lets the game's sound play again.
#include <string>

#include "ads/networks/ad_network.h"
#include "sdks/plinth_ads.h"

namespace kavo {

class PlinthNetwork : public AdNetwork, public sdks::plinth::IPlinthAdsListener {
 public:
  explicit PlinthNetwork(AdNetworkHost& host) : host_(host) {}
  ~PlinthNetwork() override { Shutdown(); }
  PlinthNetwork(const PlinthNetwork&) = delete;
  PlinthNetwork& operator=(const PlinthNetwork&) = delete;

  AdNetworkName name() const override { return AdNetworkName::PLINTH; }
  void Initialise() override { intializePlinthAds(); }
  bool Serves(AdKind) const override { return true; }
  void Load(AdKind kind) override;
  bool Show(AdKind kind) override;
  bool Ready(AdKind kind) const override;
  void Shutdown() override;

  void intializePlinthAds();
  bool ShowPlinthInterstitial();
  void RequestPlinthInterstitial();
  bool ShowPlinthRewardedAds();
  void RequestPlinthRewardedAds();

  void OnPlinthAdsReady(std::string placementId) override;
  void OnPlinthAdsDidError(std::string message) override;
  void OnPlinthAdsDidStart(std::string placementId) override;
  void OnPlinthAdsDidFinish(std::string placementId, sdks::plinth::ShowResult showResult) override;

 private:
  AdNetworkHost& host_;
  std::string PlinthAdRewardPlacement = "rewardedVideo";
  std::string PlinthAdVideoPlacement = "video";
  bool listening_ = false;
  // A rewarded show of this adapter has started and has neither paid nor ended.
  bool rewardedShowOpen_ = false;
};

}  // namespace kavo
