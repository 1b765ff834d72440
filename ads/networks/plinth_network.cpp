/*
 * Serves interstitials and rewarded videos through the Plinth SDK, with the adapter itself as the
 * SDK's listener. Initialisation needs the host's permission and an app id, then registers the
 * listener and loads both placements. Shows repeat those checks and also need a ready placement. A
 * rewarded show opens a flag that the finish notification consumes, and that flag decides whether
 * the host is told to pay.
 */
#include "ads/networks/plinth_network.h"

#include "ads/networks/adapter_steps.h"
#include "engine/audio/audio.h"

namespace kavo {

using sdks::plinth::Advertisement;

void PlinthNetwork::Load(AdKind kind) {
  if (kind == AdKind::Interstitial)
    RequestPlinthInterstitial();
  else
    RequestPlinthRewardedAds();
}

bool PlinthNetwork::Show(AdKind kind) { return kind == AdKind::Interstitial ? ShowPlinthInterstitial() : ShowPlinthRewardedAds(); }

bool PlinthNetwork::Ready(AdKind kind) const {
  return Advertisement::IsReady(kind == AdKind::Interstitial ? PlinthAdVideoPlacement : PlinthAdRewardPlacement);
}

void PlinthNetwork::Shutdown() {
  // The flag makes repeated calls harmless: the destructor also ends here, and after an explicit
  // shutdown it finds nothing to remove.
  if (listening_) Advertisement::RemoveListener(this);
  listening_ = false;
}

void PlinthNetwork::intializePlinthAds() {
  if (!host_.ShouldProceedForAds()) return;
  const auto& id = host_.networkIds()._plinthAppID;
  if (NoId(id)) {
    host_.Trace("Plinth Ads ID Empty");
    return;
  }
  Advertisement::Initialize(*id, host_.testMode());
  // Listening starts before the first loads, so that their ready or error notices reach this
  // adapter.
  Advertisement::AddListener(this);
  listening_ = true;
  Advertisement::Load(PlinthAdVideoPlacement);
  Advertisement::Load(PlinthAdRewardPlacement);
}

bool PlinthNetwork::ShowPlinthInterstitial() {
  if (!host_.ShouldProceedForAds()) return false;
  if (NoId(host_.networkIds()._plinthAppID)) {
    host_.Trace("Plinth Ads ID Empty");
    return false;
  }
  if (!Ready(AdKind::Interstitial)) {
    host_.Trace("Plinth Ad not available");
    return false;
  }
  LogShowEvent("ShowPlinthInterstitial");
  Advertisement::Show();
  return true;
}

void PlinthNetwork::RequestPlinthInterstitial() { Advertisement::Load(PlinthAdVideoPlacement); }

bool PlinthNetwork::ShowPlinthRewardedAds() {
  if (!host_.ShouldProceedForAds()) return false;
  if (NoId(host_.networkIds()._plinthAppID)) {
    host_.Trace("Plinth Ads ID Empty");
    return false;
  }
  if (!Ready(AdKind::Rewarded)) {
    host_.Trace("Plinth Rewarded Ad not available");
    return false;
  }
  LogShowEvent("ShowPlinthRewardedAds");
  // Set before the SDK call, so that a result delivered from inside Show already finds the show
  // open.
  rewardedShowOpen_ = true;
  Advertisement::Show(PlinthAdRewardPlacement);
  return true;
}

void PlinthNetwork::RequestPlinthRewardedAds() {
  if (!host_.ShouldProceedForAds()) return;
  Advertisement::Load(PlinthAdRewardPlacement);
}

void PlinthNetwork::OnPlinthAdsReady(std::string placementId) { host_.Trace("Plinth ads: OnPlinthAdsReady " + placementId); }

void PlinthNetwork::OnPlinthAdsDidError(std::string message) { host_.TraceError("Plinth ads: OnPlinthAdsDidError " + message); }

void PlinthNetwork::OnPlinthAdsDidStart(std::string) {}

void PlinthNetwork::OnPlinthAdsDidFinish(std::string placementId, sdks::plinth::ShowResult showResult) {
  using sdks::plinth::ShowResult;
  host_.Trace("Plinth Ads: OnPlinthAdsDidFinish() " + placementId + std::string(sdks::plinth::ToString(showResult)));
  const bool rewardedPlacement = placementId == PlinthAdRewardPlacement;
  // The flag is copied before it is cleared, and any result of the rewarded placement clears it,
  // skipped and failed ones included. With a reward callback set, two Finished results after one
  // show give true, which pays, and then false, which is only traced.
  const bool showWasOpen = rewardedPlacement && rewardedShowOpen_;
  if (rewardedPlacement) rewardedShowOpen_ = false;
  if (showResult != ShowResult::Finished) return;
  engine::Audio::SetPaused(false);
  // With no callback waiting, or for the interstitial placement, this ends quietly; the trace
  // below is kept for a rewarded finish that has a callback but no open show.
  if (!host_.HasRewardedCallback() || !rewardedPlacement) return;
  if (!showWasOpen) {
    host_.Trace("Reward ignored: no rewarded video of the mediation is waiting for one");
    return;
  }
  host_.ReportReward();
}

}  // namespace kavo
