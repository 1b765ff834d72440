#pragma once
// The one ads manager: holds the current mediation configuration and turns the game's requests
// (an interstitial or a rewarded video at a named place, the banner) into ads by walking the
// configured networks in priority order. Game code reaches it through ads/kavo_ads.h.
//
// Its life: created -> claims the single instance and puts the mediation request in flight;
// active -> subscribed to the configuration event; first frame -> the document is fetched and
// applied (ad_mediation_server_controller.h), and a complete one sets up every network of the
// table (kavo_ads_manager_startup.cpp). Dispatch is in kavo_ads_manager.cpp. Each network is an
// adapter in ads/networks/ that owns its SDK objects and its loaded / shown / paid bookkeeping;
// the manager owns the adapters and the stored reward callback, and is the adapters' host.
//
// Log lines. Every line is written through the log gate on behalf of the manager, so it reads
// "KavoLogsManager: KavoAdsManager: " + the text. These texts are the package's contract, kept
// exactly (spelling included) and in their order, since makers and scenarios match them:
//   "Ads are disabled From Server"; "jsonString: " + the built-in document;
//   dispatch: "ShowInterstitial(): " / "ShowRewardedVideo(): " + "PlaceholderName <P> Found",
//     "PlaceholderName <P> Not Found Write in Json Server File or in Code", "Adnetwork <N> Found",
//     "Adnetwork <N> Not Found Write in Json Server File or in Code";
//   start-up: "Admob App Id empty", "Banner Ad Disbale", "Admob Banner Ad not at No.1 in list",
//     "AdmobBanner Id empty", "AdmobInterstitial ID Empty", "Admob Rewarded ID Empty",
//     "Plinth Ads ID Empty", "Iron Source App Id empty", "Iron Source Banner ad not at No.1 in list";
//   AdMob: "AdmobRewarded ID Empty", "HandleRewardedAdLoaded event received",
//     "HandleRewardedAdFailedToLoad event received with message: " + message,
//     "HandleRewardedAdOpening event received",
//     "HandleRewardedAdFailedToShow event received with message: " + message,
//     "HandleRewardedAdRewarded event received for " + amount + " " + type,
//     "HandleRewardedAdClosed event received";
//   PLINTH: "Plinth Ad not available", "Plinth Rewarded Ad not available",
//     "Plinth ads: OnPlinthAdsReady " + placement, "Plinth Ads: OnPlinthAdsDidFinish() " +
//     placement + result, "Plinth ads: OnPlinthAdsDidError " + message (error level);
//   IronSource: "Iron source Interstitial Ad Not Ready. Requesting again ...",
//     "Iron Spurce Rewarded Not available. Requesting again....", "iron Source: BannerAdLoadedEvent",
//     "iron Source: BannerAdLoadFailedEvent: " + description, "Iron source Interstitial Ad Loaded!!",
//     "Iron Source Interstitial Ad Load Failed With Error: " + description,
//     "Iron Source Rewarded Availability Status Changed: " + "True" / "False",
//     "Iron Source Rewarded Complete", "Iron Source Rewarded Failed with Error: " + description;
//   house ads: "KavoAd Ad not available", "_onAdLoaded: " + type;
//   and the native alert kRewardedUnavailable (written by the alert, not the gate).
// Our own diagnostics, which say why a reward was not paid; nothing outside matches them:
//   "Reward ignored: this video has paid already", "Reward ignored: this video was not shown",
//   "Reward ignored: no rewarded video of the mediation is waiting for one",
//   "Rewarded callback not called: whoever asked for the video is gone",
//   "OnRewardedComplete threw" (+ ": " + what), at error level.
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_mediation_server_controller.h"
#include "ads/kavo_ad_types.h"
#include "ads/kavo_mediation_records.h"
#include "ads/networks/ad_network.h"
#include "ads/networks/admob_network.h"
#include "ads/networks/iron_source_network.h"
#include "ads/networks/kavo_ads_network.h"
#include "ads/networks/plinth_network.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {
class WebRequest;
}

namespace kavo {

// Called once the user has earned a rewarded video's reward. A caller pays only when adState is
// KavoAdsManager::kRewardComplete.
using OnRewardedComplete = std::function<void(std::string adState, std::string adTag)>;

class KavoAdsManager : public engine::Component, public AdNetworkHost {
 public:
  static constexpr std::string_view kRewardComplete = "incentivized_result_complete";
  static constexpr std::string_view kRewardTag = "Kavo_rewardedReceiveReward";
  static constexpr std::string_view kRewardedUnavailable = "Rewarded video not available, Try again later.";
  // How many of the manager's latest lines the mediation debugger sees.
  static constexpr std::size_t kRecentLines = 20;

  // Builds one adapter per entry of the network table; none is set up before the configuration.
  KavoAdsManager();
  ~KavoAdsManager() override;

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
  bool ShouldProceedForAds() override;

  // ---- what game code calls ----
  // Asks for one full-screen ad at the placeholder. Never blocks, reports nothing back.
  void ShowInterstitial(PlaceholderName placeholderName);
  // Asks for one rewarded video. With ads on, the callback replaces the stored one (even when the
  // placeholder is missing) and receives the reward of whatever video reports one next. When
  // every listed network was tried and none could show, the player sees a native alert.
  // The callback is dropped instead of called once the scene that was active when it was stored
  // has been unloaded (its owner went with it); give `owner` to tie it to that component instead,
  // e.g. one that survives scene loads.
  void ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback);
  void ShowRewardedVideo(PlaceholderName placeholderName, const engine::Component& owner,
                         OnRewardedComplete rewardedcallback);
  // The banner operations reach the networks whose banner the game controls (AdMob's).
  void showBanner();
  void hideBanner();
  void destroyBanner();

  // Hands the reward to the stored callback with (kRewardComplete, kRewardTag); nothing happens
  // when none is stored or its owner is gone. The callback stays stored afterwards.
  void ReportReward() override;

  // True while game code has asked the banner to be hidden.
  bool isDevBannerHide() const override { return _isDevBannerHide; }

  // ---- the configuration: the controller's steps of the start-up (public for it and tests) ----
  // Sends `www` (unless it is in flight already) and holds the frame until it is done, bounded
  // by the web settings' blocking timeout (counted from a prefetch of the same address, if the
  // request took one over). Returns the same request.
  std::shared_ptr<engine::WebRequest> GetAdsJson(std::shared_ptr<engine::WebRequest> www);
  // Keeps nothing: every start downloads again.
  void SaveAdsDataToFile(std::string_view jsonString);
  // Reads the built-in "AdsData" and applies it (or switches ads off when it does not parse).
  void ReadJsonAdsDataFromFile();
  void AdMediationServerController_onPopulateKavoAdsParmsCallback();

  // ---- network initialisation (kavo_ads_manager_startup.cpp) ----
  // With ads on, sets up every network of the table, in table order.
  void IntializeAdnetworks();
  // The networks' own set-up steps, each forwarded to its adapter.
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

  // The adapter of `network` when the table has one; null otherwise.
  AdNetwork* Network(AdNetworkName network) const;

  // ---- read-only views for the mediation debugger ----
  MediationSource documentSource() const { return documentSource_; }
  const std::deque<std::string>& recentLines() const { return recentLines_; }
  const sdks::admob::BannerView* admobBanner() const { return Adapter<AdmobNetwork>().bannerView(); }
  const sdks::admob::InterstitialAd* admobInterstitial() const { return Adapter<AdmobNetwork>().interstitial(); }
  const sdks::admob::RewardedAd* admobRewarded() const { return Adapter<AdmobNetwork>().rewardedAd(); }
  bool crossPromotionSubscribed() const { return Adapter<KavoAdsNetwork>().subscribed(); }
  bool ironSourceBannerRequested() const { return Adapter<IronSourceNetwork>().bannerRequested(); }

 private:
  friend class AdMediationServerController;

  // ---- what the adapters may ask (AdNetworkHost) ----
  void Trace(std::string_view message) override;
  void TraceError(std::string_view message) override;
  KavoAdNetworkIDS& networkIds() override { return _kavoAdNetworkIDS; }
  bool testMode() const override { return _TestMode; }
  KavoBannerMediation bannerRecord() const override;
  bool HasRewardedCallback() const override { return static_cast<bool>(tmpOnRewardedComplete); }
  void StartReload(AdKind kind, AdNetworkName network) override;
  void HideBannersForHouseAd() override;
  void ShowBannersAfterHouseAd() override;
  engine::Ref<engine::Object> lifeGuard() override { return engine::Ref<engine::Object>(this); }

  // The adapter of type T, which the table always holds.
  template <typename T>
  T& Adapter() const {
    for (const auto& network : networks_)
      if (auto* adapter = dynamic_cast<T*>(network.get())) return *adapter;
    std::terminate();  // the table lost an entry that the named forwards need
  }

  const PlaceHolder* FindPlaceholder(const std::vector<PlaceHolder>* list, PlaceholderName name) const;
  void StoreRewardedCallback(OnRewardedComplete callback, std::vector<engine::Ref<engine::Object>> owners);
  bool RewardOwnerGone() const;
  // Walks the placeholder's networks for `kind` in priority order until one shows.
  void Dispatch(AdKind kind, PlaceholderName placeholderName);
  // The shown network's next ad is loaded one second of game time after the show.
  engine::Routine Reload(AdKind kind, AdNetworkName adNetworkName);
  engine::Routine RequestInterstitialCR(AdNetworkName adNetworkName);
  engine::Routine RequestRewardedCR(AdNetworkName adNetworkName);

  // ---- the networks' named operations and handlers, each forwarded to its adapter
  // (kavo_ads_manager_adapters.cpp); the show operations are true exactly when an ad went on screen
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

  using RewardedVideo = AdmobNetwork::RewardedVideo;
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const sdks::admob::AdErrorEventArgs& args);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(RewardedVideo& video, const sdks::admob::AdErrorEventArgs& args);
  void HandleUserEarnedReward(RewardedVideo& video, const sdks::admob::Reward& args);
  void HandleRewardedAdClosed(RewardedVideo& video);

  void IronSourceEvents_onBannerAdLoadedEvent();
  void IronSourceEvents_onBannerAdLoadFailedEvent(const std::string& description);
  void IronSourceEvents_onInterstitialAdReadyEvent();
  void IronSourceEvents_onInterstitialAdLoadFailedEvent(const std::string& description);
  void IronSourceEvents_onRewardedVideoAvailabilityChangedEvent(bool available);
  void IronSourceEvents_onRewardedVideoAdRewardedEvent();
  void IronSourceEvents_onRewardedVideoAdShowFailedEvent(const std::string& description);

  void CrossPromoInterstitial__onAdLoaded(const std::string& type);
  void CrossPromoInterstitial__onAdOpening(const std::string& type);
  void CrossPromoInterstitial__onAdClosed(const std::string& type);

  bool _isDevBannerHide = false;
  OnRewardedComplete tmpOnRewardedComplete;

  bool duplicate_ = false;  // lost the single-instance claim; takes no further part
  MediationSource documentSource_ = MediationSource::None;
  std::deque<std::string> recentLines_;
  // Whose reward the stored callback is: the requesting component, or the root objects of the
  // requesting scene (gone once all of them are); empty for no guard.
  std::vector<engine::Ref<engine::Object>> rewardOwners_;
  // One adapter per network of the table, in table order.
  std::vector<std::unique_ptr<AdNetwork>> networks_;
  sdks::Event<>::Token configurationToken_ = 0;
};

}  // namespace kavo
