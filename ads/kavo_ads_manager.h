#pragma once
// The one ads manager: holds the current mediation configuration and turns the game's requests
// (an interstitial or a rewarded video at a named place, the banner) into ads by walking the
// configured networks in priority order. Game code reaches it through ads/kavo_ads.h.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/kavo_ad_types.h"
#include "ads/kavo_mediation_records.h"
#include "engine/core/component.h"
#include "engine/routine/routine.h"

namespace kavo {

// Called once the user has earned a rewarded video's reward. A caller pays only when adState is
// KavoAdsManager::kRewardComplete.
using OnRewardedComplete = std::function<void(std::string adState, std::string adTag)>;

class KavoAdsManager : public engine::Component {
 public:
  static constexpr std::string_view kRewardComplete = "incentivized_result_complete";
  static constexpr std::string_view kRewardTag = "Kavo_rewardedReceiveReward";
  static constexpr std::string_view kRewardedUnavailable = "Rewarded video not available, Try again later.";

  // Set with the scene; the configuration replaces them on the manager's first frame.
  bool _AllEnabled = false;
  bool _TestMode = false;
  // Absent until a configuration (or the scene) provides records; requests then find no
  // placeholder.
  std::optional<KavoAdType> _kavoAdType;
  KavoAdNetworkIDS _kavoAdNetworkIDS;

  // The recorded manager; when none is alive, the first one in the loaded scenes, which is then
  // recorded and kept across scene loads. Null when the scenes hold none.
  static KavoAdsManager* Instance();

  // Claims the single instance; a second live manager destroys its own object.
  void Awake() override;

  // True when ads are on; otherwise logs "Ads are disabled From Server".
  bool ShouldProceedForAds();

  // Asks for one full-screen ad at the placeholder. Never blocks, reports nothing back.
  void ShowInterstitial(PlaceholderName placeholderName);
  // Asks for one rewarded video. With ads on, the callback replaces the stored one (even when the
  // placeholder is missing) and receives the reward of whatever video reports one next. When
  // every listed network was tried and none could show, the player sees a native alert.
  void ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback);
  void showBanner();
  void hideBanner();
  void destroyBanner();

  // Hands the reward to the stored callback with (kRewardComplete, kRewardTag); nothing happens
  // when none is stored. The network adapters call it when their network reports the reward;
  // the callback stays stored afterwards.
  void ReportReward();

  // True while game code has asked the banner to be hidden.
  bool isDevBannerHide() const { return _isDevBannerHide; }

 private:
  const PlaceHolder* FindPlaceholder(const std::vector<PlaceHolder>* list, PlaceholderName name) const;
  void Trace(std::string_view message) const;

  // Network adapters (kavo_ads_manager_adapters.cpp): true exactly when an ad went on screen.
  bool showAdmobInterstitial();
  bool ShowPlinthInterstitial();
  bool ShowKavoAdsInterstitial();
  bool ShowISInterstitial();
  bool showAdmobRewardedAds();
  bool ShowPlinthRewardedAds();
  bool ShowISRewarded();
  void RequestAdmobInterstitial();
  void RequestPlinthInterstitial();
  void RequestISInterstitial();
  void RequestAdmobRewardedVideo();
  void RequestPlinthRewardedAds();
  // The shown network's next ad is loaded one second of game time after the show.
  engine::Routine RequestInterstitialCR(AdNetworkName adNetworkName);
  engine::Routine RequestRewardedCR(AdNetworkName adNetworkName);

  bool _isDevBannerHide = false;
  OnRewardedComplete tmpOnRewardedComplete;
  std::string PlinthAdRewardPlacement = "rewardedVideo";
  std::string PlinthAdVideoPlacement = "video";
};

}  // namespace kavo
