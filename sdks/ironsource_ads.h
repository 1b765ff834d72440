#pragma once
// Stand-in for the IronSource SDK: the agent (init with an app key, banner, interstitial,
// rewarded video) and its static events. Loads complete AdStage::kLoadSeconds of unscaled time
// after they are asked, filled or not as the ad stage says. The rewarded video is kept
// available by the SDK itself: it loads after init and again after each show. Events are
// delivered on the main thread (frame_delivery.h).
#include <string>

#include "sdks/ad_stage.h"
#include "sdks/sdk_event.h"

namespace sdks::ironsource {

struct IronSourceError {
  int code = 0;
  std::string description;
  const std::string& getDescription() const { return description; }
  int getCode() const { return code; }
};

struct IronSourcePlacement {
  std::string placementName = "DefaultRewardedVideo";
  std::string rewardName = "coins";
  int rewardAmount = 10;
};

enum class IronSourceBannerSize { BANNER };
enum class IronSourceBannerPosition { TOP, BOTTOM };

class IronSource {
 public:
  static IronSource& Agent();

  void init(std::string appKey);
  bool initialized() const { return initialized_; }
  const std::string& appKey() const { return appKey_; }

  void loadBanner(IronSourceBannerSize size, IronSourceBannerPosition position);
  void hideBanner();
  void displayBanner();
  void destroyBanner();
  bool bannerLoaded() const { return bannerLoaded_; }

  void loadInterstitial();
  bool isInterstitialReady() const { return interstitialReady_; }
  void showInterstitial();

  bool isRewardedVideoAvailable() const { return rewardedAvailable_; }
  void showRewardedVideo();

  // Not initialised, nothing loaded. Events are cleared by IronSourceEvents::Clear. For tests.
  void Reset();

 private:
  friend struct IronSourceDetail;
  bool initialized_ = false;
  std::string appKey_;
  bool bannerLoading_ = false;
  bool bannerLoaded_ = false;
  bool bannerHidden_ = false;
  IronSourceBannerPosition bannerPosition_ = IronSourceBannerPosition::BOTTOM;
  bool interstitialLoading_ = false;
  bool interstitialReady_ = false;
  bool rewardedLoading_ = false;
  bool rewardedAvailable_ = false;
};

struct IronSourceEvents {
  static inline Event<> onBannerAdLoadedEvent;
  static inline Event<IronSourceError> onBannerAdLoadFailedEvent;
  static inline Event<> onInterstitialAdReadyEvent;
  static inline Event<IronSourceError> onInterstitialAdLoadFailedEvent;
  static inline Event<> onInterstitialAdOpenedEvent;
  static inline Event<> onInterstitialAdClosedEvent;
  static inline Event<IronSourceError> onInterstitialAdShowFailedEvent;
  static inline Event<bool> onRewardedVideoAvailabilityChangedEvent;
  static inline Event<> onRewardedVideoAdOpenedEvent;
  static inline Event<IronSourcePlacement> onRewardedVideoAdRewardedEvent;
  static inline Event<IronSourceError> onRewardedVideoAdShowFailedEvent;
  static inline Event<> onRewardedVideoAdClosedEvent;

  static void Clear();
};

}  // namespace sdks::ironsource
