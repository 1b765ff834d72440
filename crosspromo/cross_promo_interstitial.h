#pragma once
// The maker's house interstitial that the ad mediation serves under the network name KAVOADS:
// a full-screen panel with another app's picture, an install button that opens the app's store
// page, and a close control. Its apps arrive with the cross promotion's interstitial pictures;
// from then on it reports loaded until it has been closed or clicked twice per app, stepping to
// the next app after each. The ads manager uses isLoaded, showInterstitial and the loaded /
// opening / closed events. Single instance, kept across scene loads. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "crosspromo/cross_promo_model.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"
#include "sdks/sdk_event.h"

namespace kavo {

class CrossPromoInterstitial : public engine::Component {
 public:
  // The recorded interstitial; when none is alive, the first in the loaded scenes. Null when
  // the scenes hold none.
  static CrossPromoInterstitial* Instance();

  // Each carries one text: "Interstitial" when the house ads have arrived, "video" when the
  // panel opens or closes. Only loaded, opening and closed are raised.
  static inline sdks::Event<std::string> _onAdLoaded;
  static inline sdks::Event<std::string> _onAdFailedToLoad;
  static inline sdks::Event<std::string> _onAdFailedToShow;
  static inline sdks::Event<std::string> _onAdOpening;
  static inline sdks::Event<std::string> _onAdClosed;
  static inline sdks::Event<std::string> _onUserEarnedReward;

  // Set with the scene.
  engine::Ref<engine::GameObject> _interstitialPanel;  // the full-screen panel
  engine::Ref<engine::Button> _installButton;
  engine::Ref<engine::Image> _adImage;  // the promoted app's picture

  int currentIndex = 0;
  std::vector<AppDetails> _crossPromoAppsData;
  std::string currentURL;
  std::string currentPackage;
  int imprCount = 0;  // closes and clicks so far
  int maxCount = 0;   // imprCount at which it stops reporting loaded

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool isLoaded() const { return _isLoaded; }
  // Nothing when not loaded; otherwise raises _onAdOpening("video"), shows the panel and logs
  // the impression event "cp_inter_Impr_" + the app's package.
  void showInterstitial();
  // The panel's close control: raises _onAdClosed("video"), hides the panel, steps on.
  void hideInterstitial();
  // The install button: logs "cp_inter_clk_" + package, opens the app's store page, then as
  // hideInterstitial.
  void OnClick();
  // Steps to the next app; after maxCount steps the interstitial is no longer loaded.
  void populateButtonData();
  // The picture of the first app when its package is `packageName`, otherwise none.
  std::shared_ptr<engine::Sprite> getSpriteforPackage(const std::string& packageName) const;

  // The interstitial pictures arrived (the cross promotion's notification).
  void CrossPromotionServerController__onInterstitialLoaded(const std::vector<AppDetails>& apps);

  // Whether the panel is up (shown and not yet closed or clicked).
  bool panelShowing() const { return showing_; }

 private:
  void ShowCurrent();

  bool _isLoaded = false;
  std::uint64_t loadedToken_ = 0;
  bool duplicate_ = false;
  bool showing_ = false;
};

}  // namespace kavo
