#include "ads/plinth_ads_manager.h"

#include <memory>
#include <string>

#include "engine/app/log.h"

namespace kavo {

namespace {
engine::Ref<PlinthAdsManager> gInstance;
}  // namespace

PlinthAdsManager* PlinthAdsManager::instance() { return gInstance.Get(); }

void PlinthAdsManager::Awake() {
  if (!gInstance) gInstance = this;
  sdks::plinth::Advertisement::Initialize(PlinthAdID, true);
  // The network loads a placement only when asked: this one is asked for now and after each
  // show, so that the button finds a video.
  sdks::plinth::Advertisement::Load(kRewardedPlacement);
}

void PlinthAdsManager::ShowRewardedAd() {
  using sdks::plinth::Advertisement;
  std::string status = "Platform is ";
  status += Advertisement::isSupported() ? "" : "not ";
  status += "supported\nPlinth Ads ";
  status += Advertisement::isInitialized() ? "" : "not ";
  status += "initialized";
  engine::Log::Info(status);
  engine::Log::Info("Showing Ad");
  if (!Advertisement::IsReady(kRewardedPlacement)) {
    engine::Log::Info("Ad Not ready");
    return;
  }
  engine::Ref<PlinthAdsManager> self = this;
  sdks::plinth::ShowOptions options;
  // One result per shown video: a network that reports twice pays once.
  auto answered = std::make_shared<bool>(false);
  options.resultCallback = [self, answered](sdks::plinth::ShowResult result) {
    if (*answered) {
      engine::Log::Warning("PlinthAdsManager: a second result for one video is ignored");
      return;
    }
    *answered = true;
    if (PlinthAdsManager* m = self.Get()) m->HandleShowResult(result);
  };
  Advertisement::Show(kRewardedPlacement, std::move(options));
}

void PlinthAdsManager::HandleShowResult(sdks::plinth::ShowResult result) {
  sdks::plinth::Advertisement::Load(kRewardedPlacement);
  switch (result) {
    case sdks::plinth::ShowResult::Failed: engine::Log::Error("The ad failed to be shown."); break;
    case sdks::plinth::ShowResult::Skipped: engine::Log::Info("The ad was skipped before reaching the end."); break;
    case sdks::plinth::ShowResult::Finished:
      engine::Log::Info("The ad was successfully shown.");
      if (reward) reward();
      break;
  }
}

}  // namespace kavo
