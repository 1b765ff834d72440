#pragma once
// The maker's house interstitial that the ad mediation serves under the network name KAVOADS:
// a full-screen panel promoting another app. This is its surface for the ads manager (loaded
// state, show, and the loaded / opening / closed events); its content arrives with the cross
// promotion's download, and until then it is an interstitial that is never loaded.
// Single instance, kept across scene loads. Main thread only.
#include <string>

#include "engine/core/component.h"
#include "sdks/sdk_event.h"

namespace kavo {

class CrossPromoInterstitial : public engine::Component {
 public:
  // The recorded interstitial; when none is alive, the first in the loaded scenes. Null when
  // the scenes hold none.
  static CrossPromoInterstitial* Instance();

  // Each carries one text: "Interstitial" when the house ads have arrived, "video" when the
  // panel opens or closes.
  static inline sdks::Event<std::string> _onAdLoaded;
  static inline sdks::Event<std::string> _onAdFailedToLoad;
  static inline sdks::Event<std::string> _onAdFailedToShow;
  static inline sdks::Event<std::string> _onAdOpening;
  static inline sdks::Event<std::string> _onAdClosed;
  static inline sdks::Event<std::string> _onUserEarnedReward;

  void Awake() override;

  bool isLoaded() const { return _isLoaded; }
  // Nothing when not loaded; otherwise raises _onAdOpening("video") and shows the panel.
  void showInterstitial();
  // The panel's close control: raises _onAdClosed("video") and hides the panel.
  void hideInterstitial();

  // The house ads have arrived (`appCount` apps): raises _onAdLoaded("Interstitial") and
  // reports loaded until each app has been shown about twice.
  void OnPicturesLoaded(int appCount);
  bool panelShowing() const { return panelShowing_; }

 private:
  void populateButtonData();

  bool _isLoaded = false;
  int imprCount = 0;
  int maxCount = 0;
  bool panelShowing_ = false;
};

}  // namespace kavo
