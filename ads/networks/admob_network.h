#pragma once
// The AdMob adapter: the SDK's app initialisation, the banner view, one interstitial and the
// current rewarded ad, with the rewarded ad's handlers. Every rewarded ad it creates stays
// subscribed for the run (one replaced by a newer one may still be on screen), and each pays at
// most once, and only after this adapter showed it.
#include <memory>

#include "ads/networks/ad_network.h"
#include "sdks/admob_ads.h"

namespace kavo {

class AdmobNetwork : public AdNetwork {
 public:
  explicit AdmobNetwork(AdNetworkHost& host) : host_(host) {}

  AdNetworkName name() const override { return AdNetworkName::ADMOB; }
  void Initialise() override { initializeAdmob(); }
  bool Serves(AdKind) const override { return true; }
  void Load(AdKind kind) override;
  bool Show(AdKind kind) override;
  bool Ready(AdKind kind) const override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  void HideBannerForHouseAd() override { HideBanner(); }
  void ShowBannerAfterHouseAd() override { ShowBanner(); }

  // Start-up, in the order initializeAdmob runs them.
  void initializeAdmob();
  void intializeAdmobAppID();
  void intializeAdmobBanner();
  void intializeAdmobInterstitial();
  // Also the reload of the rewarded ad: a new ad object each time.
  void RequestAdmobRewardedVideo();

  void RequestAdmobBanner();
  void RequestAdmobInterstitial();
  bool showAdmobInterstitial();
  bool showAdmobRewardedAds();

  // One rewarded ad as its handlers see it.
  struct RewardedVideo {
    bool shown = false;   // this adapter put it on screen
    bool failed = false;  // the network reported that it failed to show
    bool paid = false;    // its reward went to the callback
  };
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const sdks::admob::AdErrorEventArgs& args);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(RewardedVideo& video, const sdks::admob::AdErrorEventArgs& args);
  void HandleUserEarnedReward(RewardedVideo& video, const sdks::admob::Reward& args);
  void HandleRewardedAdClosed(RewardedVideo& video);

  const sdks::admob::BannerView* bannerView() const { return bannerView_.get(); }
  const sdks::admob::InterstitialAd* interstitial() const { return interstitial_.get(); }
  const sdks::admob::RewardedAd* rewardedAd() const { return rewardedAd_.get(); }

 private:
  AdNetworkHost& host_;
  std::shared_ptr<sdks::admob::BannerView> bannerView_;
  std::shared_ptr<sdks::admob::InterstitialAd> interstitial_;
  std::shared_ptr<sdks::admob::RewardedAd> rewardedAd_;
  // The bookkeeping of rewardedAd_; older ads keep theirs through their subscriptions.
  std::shared_ptr<RewardedVideo> rewardedVideo_;
};

}  // namespace kavo
