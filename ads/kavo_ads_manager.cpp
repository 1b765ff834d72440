#include "ads/kavo_ads_manager.h"

#include <exception>

#include "ads/kavo_logs_manager.h"
#include "ads/kavo_scene_lookup.h"
#include "native/kavo_native_alert.h"

namespace kavo {

namespace {
engine::Ref<KavoAdsManager> gInstance;

const std::vector<PlaceHolder>* InterstitialList(const std::optional<KavoAdType>& type) {
  return type ? &type->_kavoInterstitialMediation._placeHolder : nullptr;
}
const std::vector<PlaceHolder>* RewardedList(const std::optional<KavoAdType>& type) {
  return type ? &type->_kavoRewardedMediation._placeHolder : nullptr;
}
}  // namespace

KavoAdsManager* KavoAdsManager::Instance() {
  if (KavoAdsManager* recorded = gInstance.Get(); detail::IsLive(recorded)) return recorded;
  KavoAdsManager* found = detail::FindLiveInLoadedScenes<KavoAdsManager>();
  gInstance = found;
  if (found) detail::KeepAcrossSceneLoads(*found);
  return found;
}

void KavoAdsManager::Awake() {
  KavoAdsManager* recorded = gInstance.Get();
  if (detail::IsLive(recorded) && recorded != this) {
    if (engine::Engine* current = engine::Engine::TryCurrent()) current->Destroy(&gameObject());
    return;
  }
  gInstance = this;
  detail::KeepAcrossSceneLoads(*this);
}

bool KavoAdsManager::ShouldProceedForAds() {
  if (_AllEnabled) return true;
  Trace("Ads are disabled From Server");
  return false;
}

const PlaceHolder* KavoAdsManager::FindPlaceholder(const std::vector<PlaceHolder>* list, PlaceholderName name) const {
  if (!list) return nullptr;
  for (const PlaceHolder& entry : *list)
    if (entry._placeholderName == name) return &entry;
  return nullptr;
}

void KavoAdsManager::Trace(std::string_view message) const { KavoLogsManager::DebugLog(*this, message); }

void KavoAdsManager::ShowInterstitial(PlaceholderName placeholderName) {
  if (!ShouldProceedForAds()) return;
  const std::string place = ToString(placeholderName);
  const PlaceHolder* entry = FindPlaceholder(InterstitialList(_kavoAdType), placeholderName);
  if (!entry) {
    Trace("ShowInterstitial(): PlaceholderName " + place + " Not Found Write in Json Server File or in Code");
    return;
  }
  Trace("ShowInterstitial(): PlaceholderName " + place + " Found");
  // A copy: an adapter's show may deliver notifications that replace the configuration.
  const std::vector<AdNetworkName> networks = entry->_adNetworkName;
  for (AdNetworkName network : networks) {
    const std::string name = ToString(network);
    switch (network) {
      case AdNetworkName::ADMOB:
        Trace("ShowInterstitial(): Adnetwork " + name + " Found");
        if (showAdmobInterstitial()) {
          StartRoutine(RequestInterstitialCR(network));
          return;
        }
        break;
      case AdNetworkName::PLINTH:
        Trace("ShowInterstitial(): Adnetwork " + name + " Found");
        if (ShowPlinthInterstitial()) {
          StartRoutine(RequestInterstitialCR(network));
          return;
        }
        break;
      case AdNetworkName::KAVOADS:
        // The cross promotion loads its own content: no reload.
        Trace("ShowInterstitial(): Adnetwork " + name + " Found");
        if (ShowKavoAdsInterstitial()) return;
        break;
      case AdNetworkName::IRONSOURCE:
        Trace("ShowInterstitial(): Adnetwork " + name + " Found");
        if (ShowISInterstitial()) {
          StartRoutine(RequestInterstitialCR(network));
          return;
        }
        break;
      case AdNetworkName::FACEBOOK:
        break;
      default:
        Trace("ShowInterstitial(): Adnetwork " + name + " Not Found Write in Json Server File or in Code");
        break;
    }
  }
}

void KavoAdsManager::ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback) {
  if (!ShouldProceedForAds()) return;
  tmpOnRewardedComplete = std::move(rewardedcallback);
  const std::string place = ToString(placeholderName);
  const PlaceHolder* entry = FindPlaceholder(RewardedList(_kavoAdType), placeholderName);
  if (!entry) {
    Trace("ShowRewardedVideo(): PlaceholderName " + place + " Not Found Write in Json Server File or in Code");
    return;
  }
  Trace("ShowRewardedVideo(): PlaceholderName " + place + " Found");
  const std::vector<AdNetworkName> networks = entry->_adNetworkName;
  for (AdNetworkName network : networks) {
    const std::string name = ToString(network);
    switch (network) {
      case AdNetworkName::ADMOB:
        Trace("ShowRewardedVideo(): Adnetwork " + name + " Found");
        if (showAdmobRewardedAds()) {
          StartRoutine(RequestRewardedCR(network));
          return;
        }
        break;
      case AdNetworkName::PLINTH:
        Trace("ShowRewardedVideo(): Adnetwork " + name + " Found");
        if (ShowPlinthRewardedAds()) {
          StartRoutine(RequestRewardedCR(network));
          return;
        }
        break;
      case AdNetworkName::IRONSOURCE:
        Trace("ShowRewardedVideo(): Adnetwork " + name + " Found");
        if (ShowISRewarded()) {
          StartRoutine(RequestRewardedCR(network));
          return;
        }
        break;
      case AdNetworkName::FACEBOOK:
        break;
      default:
        // No rewarded adapter: the request ends here, without trying further or alerting.
        Trace("ShowRewardedVideo(): Adnetwork " + name + " Not Found Write in Json Server File or in Code");
        return;
    }
  }
  NativeAlert::Show(kRewardedUnavailable);
}

void KavoAdsManager::ReportReward() {
  // A copy: the callback may ask for the next video, which replaces the stored one while it runs.
  OnRewardedComplete callback = tmpOnRewardedComplete;
  if (!callback) return;
  try {
    callback(std::string(kRewardComplete), std::string(kRewardTag));
  } catch (const std::exception& e) {
    KavoLogsManager::DebugLogError(*this, std::string("OnRewardedComplete threw: ") + e.what());
  } catch (...) {
    KavoLogsManager::DebugLogError(*this, "OnRewardedComplete threw");
  }
}

void KavoAdsManager::showBanner() {
  if (!ShouldProceedForAds()) return;
  _isDevBannerHide = false;
}

void KavoAdsManager::hideBanner() {
  if (!ShouldProceedForAds()) return;
  _isDevBannerHide = true;
}

void KavoAdsManager::destroyBanner() {
  if (!ShouldProceedForAds()) return;
}

}  // namespace kavo
