#pragma once
// What game code calls for ads. Each call goes to the ads manager when one exists; without one
// it writes one warning line ("KavoAdsManager missing: ShowInterstitial(GamePlayFail) skipped")
// and returns, so a scene without the maker's objects still plays.
#include "ads/kavo_ad_types.h"
#include "ads/kavo_ads_manager.h"

namespace kavo::Ads {

void ShowInterstitial(PlaceholderName placeholderName);
void ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback);
void ShowBanner();
void HideBanner();

}  // namespace kavo::Ads
