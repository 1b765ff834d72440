#pragma once
// Shows a rewarded video of the engine vendor's ad network directly, outside the mediation: its
// own game id, its own initialisation (test mode on), and on a finished video the game's
// reward, which the scene wires in through `reward` (the package knows nothing of the game).
// Its lines go straight to the engine log.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "sdks/plinth_ads.h"

namespace kavo {

class PlinthAdsManager : public engine::Component {
 public:
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  // The recorded component, or null. A later one leaves the recorded one in place.
  static PlinthAdsManager* instance();

  // Set with the scene.
  std::string PlinthAdID;
  // Pays the game's reward for a finished video; set by the scene. Empty: nothing is paid.
  std::function<void()> reward;

  void Awake() override;
  void ShowRewardedAd();
  void HandleShowResult(sdks::plinth::ShowResult result);
};

}  // namespace kavo
