#pragma once
// The IronSource adapter: the SDK agent, its banner (loaded and displayed by the SDK itself once
// asked for; only the house interstitial hides and displays it), its interstitial, and its
// rewarded video, which the SDK keeps available by itself. A rewarded event pays only while a
// rewarded show of this adapter is open.
#include <functional>
#include <vector>

#include "ads/networks/ad_network.h"

namespace kavo {

class IronSourceNetwork : public AdNetwork {
 public:
  explicit IronSourceNetwork(AdNetworkHost& host) : host_(host) {}
  ~IronSourceNetwork() override { Shutdown(); }
  IronSourceNetwork(const IronSourceNetwork&) = delete;
  IronSourceNetwork& operator=(const IronSourceNetwork&) = delete;

  AdNetworkName name() const override { return AdNetworkName::IRONSOURCE; }
  void Initialise() override { IntializeIronSource(); }
  bool Serves(AdKind) const override { return true; }
  void Load(AdKind kind) override;
  bool Show(AdKind kind) override;
  bool Ready(AdKind kind) const override;
  void HideBannerForHouseAd() override;
  void ShowBannerAfterHouseAd() override;
  void Shutdown() override;

  // Start-up: the agent, then banner, interstitial and rewarded, none asking about ads again.
  void IntializeIronSource();
  void IntializeISBanner();
  void IntializeISInterstitial();
  void IntializeISRewarded();

  void RequestISInterstitial();
  bool ShowISInterstitial();
  void RequestISRewarded();
  bool ShowISRewarded();

  void IronSourceEvents_onBannerAdLoadedEvent();
  void IronSourceEvents_onBannerAdLoadFailedEvent(const std::string& description);
  void IronSourceEvents_onInterstitialAdReadyEvent();
  void IronSourceEvents_onInterstitialAdLoadFailedEvent(const std::string& description);
  void IronSourceEvents_onRewardedVideoAvailabilityChangedEvent(bool available);
  void IronSourceEvents_onRewardedVideoAdRewardedEvent();
  void IronSourceEvents_onRewardedVideoAdShowFailedEvent(const std::string& description);

  bool bannerRequested() const { return bannerRequested_; }

 private:
  AdNetworkHost& host_;
  bool bannerRequested_ = false;
  // A rewarded show of this adapter has started and has neither paid nor failed.
  bool rewardedShowOpen_ = false;
  std::vector<std::function<void()>> unsubscribers_;
};

}  // namespace kavo
