/*
 * Runs the manager's life and turns ad requests into calls on the network adapters. Awake sends
 * the configuration request, OnEnable subscribes to the configuration event, and Start downloads
 * and applies the document, which raises that event and leads to network set-up. A show request
 * passes the ads switch, finds its placeholder and walks that placeholder's networks until one
 * shows. Rewards come back from the adapters through ReportReward, which uses the single callback
 * and owner list stored by the latest rewarded request.
 */
#include "ads/kavo_ads_manager.h"

#include <exception>
#include <utility>

#include "ads/kavo_constants.h"
#include "ads/networks/network_table.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/web/web_request.h"
#include "engine/web/web_settings.h"
#include "package/kavo_logs_manager.h"
#include "package/kavo_native_alert.h"
#include "package/kavo_scene_lookup.h"

namespace kavo {

namespace {
engine::Ref<KavoAdsManager> gInstance;

// Null means no records at all, as opposed to an empty list. The pointer leads into the stored
// records and is good only until they are replaced.
const std::vector<PlaceHolder>* InterstitialList(const std::optional<KavoAdType>& type) {
  return type ? &type->_kavoInterstitialMediation._placeHolder : nullptr;
}
const std::vector<PlaceHolder>* RewardedList(const std::optional<KavoAdType>& type) {
  return type ? &type->_kavoRewardedMediation._placeHolder : nullptr;
}
}  // namespace

KavoAdsManager::KavoAdsManager() : networks_(MakeAdNetworks(*this)) {}

// The adapters go before the component's object does, so none outlives its host.
KavoAdsManager::~KavoAdsManager() = default;

KavoAdsManager* KavoAdsManager::Instance() { return detail::RecordedOrFound(gInstance); }

void KavoAdsManager::Awake() {
  if (!detail::ClaimInstance(gInstance, *this)) {
    // Keeps OnEnable and Start from doing anything on this object, so a second manager neither
    // subscribes nor downloads.
    duplicate_ = true;
    return;
  }
  // In flight from now on, so that the first frame finds it under way.
  AdMediationServerController::Instance().SendEarly();
}

void KavoAdsManager::OnEnable() {
  // A nonzero token means already subscribed; subscribing twice would set up the networks twice
  // for one event.
  if (duplicate_ || configurationToken_) return;
  // The handler holds a checked reference instead of a bare this, so an event raised after the
  // component is gone does nothing.
  engine::Ref<KavoAdsManager> self = this;
  configurationToken_ = AdMediationServerController::onPopulateKavoAdsParmsCallback.Subscribe([self] {
    if (KavoAdsManager* m = self.Get()) m->AdMediationServerController_onPopulateKavoAdsParmsCallback();
  });
}

void KavoAdsManager::OnDisable() {
  if (!configurationToken_) return;
  AdMediationServerController::onPopulateKavoAdsParmsCallback.Unsubscribe(configurationToken_);
  // Zero marks the manager as unsubscribed, which lets a later OnEnable subscribe again and makes
  // a repeated OnDisable do nothing.
  configurationToken_ = 0;
}

// The event is raised inside this call, so the subscription from OnEnable must already be in place
// or the networks would not be set up.
void KavoAdsManager::Start() {
  if (duplicate_) return;
  AdMediationServerController::Instance().DownloadAdsData(this);
}

void KavoAdsManager::OnDestroy() {
  for (const auto& network : networks_) network->Shutdown();
  // Covers a manager destroyed while still subscribed; after an earlier OnDisable it does nothing.
  OnDisable();
}

std::shared_ptr<engine::WebRequest> KavoAdsManager::GetAdsJson(std::shared_ptr<engine::WebRequest> www) {
  www->SendAndWait(engine::WebSettings::blockingTimeoutSeconds);
  return www;
}

void KavoAdsManager::SaveAdsDataToFile(std::string_view) {}

void KavoAdsManager::ReadJsonAdsDataFromFile() {
  const std::optional<std::string> jsonString = engine::Resources::LoadText(KavoConstants::FILE_PATH_ADSDATA);
  Trace("jsonString: " + jsonString.value_or(""));
  // A missing resource travels on as empty text, so the controller alone decides what a missing or
  // unreadable copy means.
  AdMediationServerController::Instance().populateKavoAdsParamsFromFile(jsonString.value_or(""), *this);
}

void KavoAdsManager::AdMediationServerController_onPopulateKavoAdsParmsCallback() { IntializeAdnetworks(); }

bool KavoAdsManager::ShouldProceedForAds() {
  if (_AllEnabled) return true;
  Trace("Ads are disabled From Server");
  return false;
}

// The first match wins when a name occurs twice. The result points into the list and must not be
// kept across a change of configuration.
const PlaceHolder* KavoAdsManager::FindPlaceholder(const std::vector<PlaceHolder>* list, PlaceholderName name) const {
  if (!list) return nullptr;
  for (const PlaceHolder& entry : *list)
    if (entry._placeholderName == name) return &entry;
  return nullptr;
}

void KavoAdsManager::Trace(std::string_view message) {
  // Recorded before the log call, so the debugger's list does not depend on what the logger does
  // with the line. The 21st line pushes out the first.
  recentLines_.emplace_back(message);
  while (recentLines_.size() > kRecentLines) recentLines_.pop_front();
  KavoLogsManager::DebugLog(*this, message);
}

void KavoAdsManager::TraceError(std::string_view message) {
  // Shares the list with Trace, so both levels appear there in the order written, without a mark
  // of their level.
  recentLines_.emplace_back(message);
  while (recentLines_.size() > kRecentLines) recentLines_.pop_front();
  KavoLogsManager::DebugLogError(*this, message);
}

void KavoAdsManager::ShowInterstitial(PlaceholderName placeholderName) {
  if (!ShouldProceedForAds()) return;
  Dispatch(AdKind::Interstitial, placeholderName);
}

void KavoAdsManager::ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback) {
  if (!ShouldProceedForAds()) return;
  // Without a named owner the callback belongs to the screen that asked: the scene active now.
  // A scene load destroys every root object of the old scene; while any of them lives, the
  // requester's scene is still loaded.
  std::vector<engine::Ref<engine::Object>> screen;
  // Without an engine, an active scene or a live root the list stays empty, which RewardOwnerGone
  // treats as unguarded.
  if (engine::Engine* current = engine::Engine::TryCurrent())
    if (engine::Scene* active = current->activeScene())
      for (const auto& root : active->roots())
        if (!root->pendingDestroy()) screen.emplace_back(root.get());
  // Stored before the dispatch, so a reward reported while the ad is being shown already finds
  // this request's callback.
  StoreRewardedCallback(std::move(rewardedcallback), std::move(screen));
  Dispatch(AdKind::Rewarded, placeholderName);
}

void KavoAdsManager::ShowRewardedVideo(PlaceholderName placeholderName, const engine::Component& owner,
                                       OnRewardedComplete rewardedcallback) {
  if (!ShouldProceedForAds()) return;
  // The cast only satisfies the reference type; the owner is asked whether it is alive and is not
  // changed.
  StoreRewardedCallback(std::move(rewardedcallback), {engine::Ref<engine::Object>(const_cast<engine::Component*>(&owner))});
  Dispatch(AdKind::Rewarded, placeholderName);
}

// Callback and owners are replaced together, so a new callback is never judged by the previous
// requester's owners.
void KavoAdsManager::StoreRewardedCallback(OnRewardedComplete callback, std::vector<engine::Ref<engine::Object>> owners) {
  tmpOnRewardedComplete = std::move(callback);
  rewardOwners_ = std::move(owners);
}

// One living owner is enough. With three recorded roots, two destroyed still means present; only
// the loss of the third makes the requester gone.
bool KavoAdsManager::RewardOwnerGone() const {
  if (rewardOwners_.empty()) return false;  // nobody to watch: the callback is the caller's business
  for (const auto& owner : rewardOwners_)
    if (owner.Alive()) return false;
  return true;
}

void KavoAdsManager::Dispatch(AdKind kind, PlaceholderName placeholderName) {
  // The two walks differ in two points: a network without an adapter for the kind is passed by
  // for an interstitial but ends a rewarded request, and only a rewarded request that used up
  // its list tells the player.
  const bool rewarded = kind == AdKind::Rewarded;
  const std::string caller = rewarded ? "ShowRewardedVideo(): " : "ShowInterstitial(): ";
  const std::string place = ToString(placeholderName);
  const PlaceHolder* entry = FindPlaceholder(rewarded ? RewardedList(_kavoAdType) : InterstitialList(_kavoAdType), placeholderName);
  if (!entry) {
    Trace(caller + "PlaceholderName " + place + " Not Found Write in Json Server File or in Code");
    return;
  }
  Trace(caller + "PlaceholderName " + place + " Found");
  // A copy: an adapter's show may deliver notifications that replace the configuration.
  const std::vector<AdNetworkName> networks = entry->_adNetworkName;
  for (AdNetworkName network : networks) {
    // Comes before the adapter lookup, so such an entry writes no line and does not end a rewarded
    // request.
    if (PassedOverSilently(network)) continue;
    const std::string name = ToString(network);
    AdNetwork* adapter = Network(network);
    if (!adapter || !adapter->Serves(kind)) {
      Trace(caller + "Adnetwork " + name + " Not Found Write in Json Server File or in Code");
      // With two networks listed and the first lacking an adapter for rewarded videos, the second
      // is not tried and no alert appears.
      if (rewarded) return;
      continue;
    }
    Trace(caller + "Adnetwork " + name + " Found");
    // False moves on to the next network; true ends the walk, so one request shows at most one ad.
    // A reload is started only after a successful show.
    if (adapter->Show(kind)) {
      if (adapter->ReloadsAfterShow(kind)) StartReload(kind, network);
      return;
    }
  }
  // Also reached when the list is empty or every entry was passed over.
  if (rewarded) NativeAlert::Show(kRewardedUnavailable);
}

void KavoAdsManager::StartReload(AdKind kind, AdNetworkName network) {
  StartRoutine(kind == AdKind::Interstitial ? RequestInterstitialCR(network) : RequestRewardedCR(network));
}

// Takes the network's name and looks the adapter up after the wait, so no adapter pointer is held
// across the suspension. The parameters are plain values, which the coroutine keeps in its own
// frame.
engine::Routine KavoAdsManager::Reload(AdKind kind, AdNetworkName adNetworkName) {
  co_await engine::Seconds(1.0);
  if (AdNetwork* adapter = Network(adNetworkName); adapter && adapter->Serves(kind)) adapter->Load(kind);
}

engine::Routine KavoAdsManager::RequestInterstitialCR(AdNetworkName adNetworkName) {
  return Reload(AdKind::Interstitial, adNetworkName);
}

engine::Routine KavoAdsManager::RequestRewardedCR(AdNetworkName adNetworkName) {
  return Reload(AdKind::Rewarded, adNetworkName);
}

// Null is a normal answer: a document may name a network that has no adapter, so callers must
// check.
AdNetwork* KavoAdsManager::Network(AdNetworkName network) const {
  for (const auto& adapter : networks_)
    if (adapter->name() == network) return adapter.get();
  return nullptr;
}

void KavoAdsManager::ReportReward() {
  // A copy: the callback may ask for the next video, which replaces the stored one while it runs.
  OnRewardedComplete callback = tmpOnRewardedComplete;
  // The callback is not cleared after use, so every further report calls it again; keeping to one
  // reward per video is left to the adapters.
  if (!callback) return;
  if (RewardOwnerGone()) {
    Trace("Rewarded callback not called: whoever asked for the video is gone");
    return;
  }
  // Exceptions from game code stop here and become an error line, so they do not unwind through
  // the adapter that reported the reward.
  try {
    callback(std::string(kRewardComplete), std::string(kRewardTag));
  } catch (const std::exception& e) {
    KavoLogsManager::DebugLogError(*this, std::string("OnRewardedComplete threw: ") + e.what());
  } catch (...) {
    // Catches what does not derive from std::exception and so has no text to add.
    KavoLogsManager::DebugLogError(*this, "OnRewardedComplete threw");
  }
}

void KavoAdsManager::showBanner() {
  if (!ShouldProceedForAds()) return;
  // Set before the adapters are called, because they can read it through isDevBannerHide while
  // they work.
  _isDevBannerHide = false;
  for (const auto& network : networks_) network->ShowBanner();
}

void KavoAdsManager::hideBanner() {
  // With ads off the request is not remembered either: the flag keeps its earlier value.
  if (!ShouldProceedForAds()) return;
  _isDevBannerHide = true;
  for (const auto& network : networks_) network->HideBanner();
}

// Leaves the hide flag alone, so the game's last show or hide request still stands afterwards.
void KavoAdsManager::destroyBanner() {
  if (!ShouldProceedForAds()) return;
  for (const auto& network : networks_) network->DestroyBanner();
}

// Skips the ads switch and leaves _isDevBannerHide unchanged, so a house ad does not overwrite
// what the game last asked for.
void KavoAdsManager::HideBannersForHouseAd() {
  for (const auto& network : networks_) network->HideBannerForHouseAd();
}

void KavoAdsManager::ShowBannersAfterHouseAd() {
  for (const auto& network : networks_) network->ShowBannerAfterHouseAd();
}

// Returned by value, so an adapter's copy stays valid when the configuration is replaced; without
// records it gets the defaults.
KavoBannerMediation KavoAdsManager::bannerRecord() const {
  return _kavoAdType ? _kavoAdType->_kavoBannerMediation : KavoBannerMediation{};
}

}  // namespace kavo
