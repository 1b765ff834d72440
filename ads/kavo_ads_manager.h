#pragma once
// The one ads manager: holds the current mediation configuration and turns the game's requests
// (an interstitial or a rewarded video at a named place, the banner) into ads by walking the
// configured networks in priority order. Game code reaches it through ads/kavo_ads.h.
//
// Its life: created -> claims the single instance and puts the mediation request in flight;
// active -> subscribed to the configuration event; first frame -> the document is fetched and
// applied (ad_mediation_server_controller.h), and a complete one initialises the networks
// (kavo_ads_manager_startup.cpp). Dispatch is in kavo_ads_manager.cpp, the network adapters
// and their handlers in kavo_ads_manager_adapters.cpp.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_mediation_server_controller.h"
#include "ads/kavo_ad_types.h"
#include "ads/kavo_mediation_records.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "sdks/admob_ads.h"
#include "sdks/plinth_ads.h"

namespace engine {
class WebRequest;
}

namespace kavo {

// Called once the user has earned a rewarded video's reward. A caller pays only when adState is
// KavoAdsManager::kRewardComplete.
using OnRewardedComplete = std::function<void(std::string adState, std::string adTag)>;

class KavoAdsManager : public engine::Component, public sdks::plinth::IPlinthAdsListener {
 public:
  static constexpr std::string_view kRewardComplete = "incentivized_result_complete";
  static constexpr std::string_view kRewardTag = "Kavo_rewardedReceiveReward";
  static constexpr std::string_view kRewardedUnavailable = "Rewarded video not available, Try again later.";
  // How many of the manager's latest lines the mediation debugger sees.
  static constexpr std::size_t kRecentLines = 20;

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

  // Claims the single instance (a second live manager destroys its own object) and sends the
  // mediation request, so that it is in flight by the first frame.
  void Awake() override;
  // Subscribe to / unsubscribe from the configuration event.
  void OnEnable() override;
  void OnDisable() override;
  // The first frame: fetch and apply the configuration (holds the frame until it is applied).
  void Start() override;
  void OnDestroy() override;

  // True when ads are on; otherwise logs "Ads are disabled From Server".
  bool ShouldProceedForAds();

  // ---- what game code calls ----
  // Asks for one full-screen ad at the placeholder. Never blocks, reports nothing back.
  void ShowInterstitial(PlaceholderName placeholderName);
  // Asks for one rewarded video. With ads on, the callback replaces the stored one (even when the
  // placeholder is missing) and receives the reward of whatever video reports one next. When
  // every listed network was tried and none could show, the player sees a native alert.
  // The callback is dropped instead of called once the scene that was active when it was stored
  // has been unloaded (its owner is gone); give `owner` to tie it to one component instead.
  void ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback);
  void ShowRewardedVideo(PlaceholderName placeholderName, const engine::Component& owner,
                         OnRewardedComplete rewardedcallback);
  void showBanner();
  void hideBanner();
  void destroyBanner();

  // Hands the reward to the stored callback with (kRewardComplete, kRewardTag); nothing happens
  // when none is stored or its owner is gone. The callback stays stored afterwards.
  void ReportReward();

  // True while game code has asked the banner to be hidden.
  bool isDevBannerHide() const { return _isDevBannerHide; }

  // ---- the configuration (Part of the start-up; public for the controller and tests) ----
  // Sends `www` (unless in flight already) and waits for it, bounded by what is left of the
  // web settings' blocking timeout since `sentAt`. Returns the same request.
  std::shared_ptr<engine::WebRequest> GetAdsJson(std::shared_ptr<engine::WebRequest> www,
                                                 std::optional<std::chrono::steady_clock::time_point> sentAt = {});
  // Keeps nothing: every start downloads again.
  void SaveAdsDataToFile(std::string_view jsonString);
  // Reads the built-in "AdsData" and applies it (or switches ads off when it does not parse).
  void ReadJsonAdsDataFromFile();
  void AdMediationServerController_onPopulateKavoAdsParmsCallback();

  // ---- network initialisation (kavo_ads_manager_startup.cpp) ----
  void IntializeAdnetworks();
  void initializeAdmob();
  void intializeAdmobAppID();
  void intializeAdmobBanner();
  void intializeAdmobInterstitial();
  void RequestAdmobRewardedVideo();
  void intializePlinthAds();
  void intializeKavoVrossPromotion();
  void IntializeIronSource();
  void IntializeISBanner();
  void IntializeISInterstitial();
  void IntializeISRewarded();

  // ---- PLINTH listener ----
  void OnPlinthAdsReady(std::string placementId) override;
  void OnPlinthAdsDidError(std::string message) override;
  void OnPlinthAdsDidStart(std::string placementId) override;
  void OnPlinthAdsDidFinish(std::string placementId, sdks::plinth::ShowResult showResult) override;

  // ---- read-only views for the mediation debugger ----
  MediationSource documentSource() const { return documentSource_; }
  const std::deque<std::string>& recentLines() const { return recentLines_; }
  const sdks::admob::BannerView* admobBanner() const { return bannerView.get(); }
  const sdks::admob::InterstitialAd* admobInterstitial() const { return AM_Interstitial.get(); }
  const sdks::admob::RewardedAd* admobRewarded() const { return AM_rewardedAd.get(); }
  bool crossPromotionSubscribed() const { return crossPromoSubscribed_; }
  bool ironSourceBannerRequested() const { return isBannerRequested_; }

 private:
  friend class AdMediationServerController;

  const PlaceHolder* FindPlaceholder(const std::vector<PlaceHolder>* list, PlaceholderName name) const;
  // A line through the log gate on behalf of the manager, kept for the debugger.
  void Trace(std::string_view message);
  void TraceError(std::string_view message);
  // The three steps every adapter that grants a reward takes after its own line.
  void GrantReward();
  void StoreRewardedCallback(OnRewardedComplete callback, engine::Ref<engine::Object> owner);
  void DispatchRewarded(PlaceholderName placeholderName);

  // ---- network adapters (kavo_ads_manager_adapters.cpp): true exactly when an ad went on screen
  bool showAdmobInterstitial();
  bool ShowPlinthInterstitial();
  bool ShowKavoAdsInterstitial();
  bool ShowISInterstitial();
  bool showAdmobRewardedAds();
  bool ShowPlinthRewardedAds();
  bool ShowISRewarded();
  void RequestAdmobBanner();
  void RequestAdmobInterstitial();
  void RequestPlinthInterstitial();
  void RequestISInterstitial();
  void RequestISRewarded();
  void RequestPlinthRewardedAds();
  // The shown network's next ad is loaded one second of game time after the show.
  engine::Routine RequestInterstitialCR(AdNetworkName adNetworkName);
  engine::Routine RequestRewardedCR(AdNetworkName adNetworkName);

  // One AdMob rewarded ad as the handlers see it: one payout per shown video.
  struct RewardedVideo {
    bool shown = false;   // the adapter put it on screen
    bool failed = false;  // the network reported that it failed to show
    bool paid = false;    // its reward went to the callback
  };
  // AdMob rewarded-ad handlers; `video` is the ad they were subscribed to.
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const sdks::admob::AdErrorEventArgs& args);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(RewardedVideo& video, const sdks::admob::AdErrorEventArgs& args);
  void HandleUserEarnedReward(RewardedVideo& video, const sdks::admob::Reward& args);
  void HandleRewardedAdClosed(RewardedVideo& video);

  // IronSource handlers.
  void IronSourceEvents_onBannerAdLoadedEvent();
  void IronSourceEvents_onBannerAdLoadFailedEvent(const std::string& description);
  void IronSourceEvents_onInterstitialAdReadyEvent();
  void IronSourceEvents_onInterstitialAdLoadFailedEvent(const std::string& description);
  void IronSourceEvents_onRewardedVideoAvailabilityChangedEvent(bool available);
  void IronSourceEvents_onRewardedVideoAdRewardedEvent();
  void IronSourceEvents_onRewardedVideoAdShowFailedEvent(const std::string& description);

  // Cross-promotion handlers.
  void CrossPromoInterstitial__onAdLoaded(const std::string& type);
  void CrossPromoInterstitial__onAdOpening(const std::string& type);
  void CrossPromoInterstitial__onAdClosed(const std::string& type);

  void UnsubscribeEverything();

  bool _isDevBannerHide = false;
  OnRewardedComplete tmpOnRewardedComplete;
  std::string PlinthAdRewardPlacement = "rewardedVideo";
  std::string PlinthAdVideoPlacement = "video";
  std::shared_ptr<sdks::admob::BannerView> bannerView;
  std::shared_ptr<sdks::admob::InterstitialAd> AM_Interstitial;
  std::shared_ptr<sdks::admob::RewardedAd> AM_rewardedAd;

  bool duplicate_ = false;  // lost the single-instance claim; takes no further part
  MediationSource documentSource_ = MediationSource::None;
  std::deque<std::string> recentLines_;
  // Whose reward the stored callback is: a requesting component, or the requesting scene's
  // first object; empty for no guard.
  engine::Ref<engine::Object> rewardOwner_;
  bool rewardOwnerGuarded_ = false;
  // One payout per shown video: AdMob per ad object; PLINTH and IronSource: the latest rewarded
  // show, until it has paid or ended.
  std::shared_ptr<RewardedVideo> admobRewardedVideo_;
  bool plinthRewardedShowOpen_ = false;
  bool isRewardedShowOpen_ = false;
  bool plinthListening_ = false;
  bool crossPromoSubscribed_ = false;
  bool isBannerRequested_ = false;
  sdks::Event<>::Token configurationToken_ = 0;
  std::vector<std::function<void()>> unsubscribers_;
};

}  // namespace kavo
