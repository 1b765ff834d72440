/*
 * Forwards the game's ad calls to the manager, looking it up anew on every call, so no pointer is
 * kept that a scene change could leave dangling. A lookup that finds none ends in one warning.
 */
#include "ads/kavo_ads.h"

#include <string>

#include "engine/app/log.h"

namespace kavo::Ads {

namespace {
void Skipped(const std::string& call) { engine::Log::Warning("KavoAdsManager missing: " + call + " skipped"); }
}  // namespace

void ShowInterstitial(PlaceholderName placeholderName) {
  if (KavoAdsManager* m = KavoAdsManager::Instance()) {
    m->ShowInterstitial(placeholderName);
  } else {
    Skipped("ShowInterstitial(" + ToString(placeholderName) + ")");
  }
}

void ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback) {
  if (KavoAdsManager* m = KavoAdsManager::Instance()) {
    m->ShowRewardedVideo(placeholderName, std::move(rewardedcallback));
  } else {
    // The callback is neither stored nor called on this path, so the caller must not wait for it.
    Skipped("ShowRewardedVideo(" + ToString(placeholderName) + ")");
  }
}

void ShowBanner() {
  if (KavoAdsManager* m = KavoAdsManager::Instance()) {
    m->showBanner();
  } else {
    Skipped("ShowBanner()");
  }
}

void HideBanner() {
  if (KavoAdsManager* m = KavoAdsManager::Instance()) {
    m->hideBanner();
  } else {
    Skipped("HideBanner()");
  }
}

}  // namespace kavo::Ads
