#pragma once
// The package's demo panel: one button per operation of the package a game would call (banner,
// interstitials at three places, the house interstitial, two rewarded videos, the cross
// promotion's icons, analytics events), so that a person can try each on its own. A rewarded
// video watched to the end pays 100 demo coins, kept in the stored integer "totalcoins" and
// shown in `totalCoins`. Without an ads manager in the scenes the ad buttons only say so.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace kavo {

class KavoAllPluginsDemo : public engine::Component {
 public:
  static constexpr std::string_view kCoinsKey = "totalcoins";
  static constexpr int kRewardCoins = 100;

  // Set with the scene.
  engine::Ref<engine::Text> totalCoins;
  // Shows the cross promotion's icon panel at its main-menu placement; set by the scene that
  // holds the cross promotion; false when the scene has no icon panel. While empty, or false,
  // ShowCrossPromoiconsWithXButton only logs a line.
  std::function<bool()> showCrossPromoIcons;

  // Shows the stored coins.
  void Start() override;

  void showBanner();
  void hideBanner();
  void destroyBanner();
  // ShowInterstitial at MainMenuPlay, Location1, ItemSelectNext; the house interstitial's
  // button asks at MainMenuPlay as well (the mediation decides which network serves it).
  void showInterstitialMainMenu();
  void showInterstitialExit();
  void showInterstitialStore();
  void showCrossPromoInterstitial();
  // ShowRewardedVideo at MainMenuRewarded / ItemSelectionRewarded; pays kRewardCoins.
  void showRewardedMainMenuVideo();
  void showRewardedStoreVideo();
  // The networks load by themselves: these do nothing.
  void requestInterstitial();
  void showInterstitialCallback();
  void requestRewardedVideo();
  void ShowCrossPromoiconsWithXButton();
  // Logs the analytics event named after the pressed button's object.
  void FlurryEventsBtnClick(engine::Button* btn);

  // The rewarded callback: pays only for "incentivized_result_complete".
  void OnRewardedVideoComplete(const std::string& adState);

 private:
  void ShowCoins(int coins);
};

}  // namespace kavo
