#pragma once
// One ad network as the ads manager sees it: set up from the configuration, loaded and shown per
// ad kind, asked whether it is ready, and told about the banner. Each adapter owns its network's
// objects and its own loaded / shown / paid bookkeeping; the manager owns the adapters (one per
// entry of network_table.cpp) and walks them, and an adapter reaches back only through
// AdNetworkHost. Everything runs on the main thread.
#include <string_view>

#include "ads/kavo_ad_types.h"
#include "ads/kavo_mediation_records.h"
#include "engine/core/object.h"

namespace kavo {

enum class AdKind { Interstitial, Rewarded };

// What an adapter may ask of the manager that owns it.
class AdNetworkHost {
 public:
  // True when ads are on; otherwise logs "Ads are disabled From Server".
  virtual bool ShouldProceedForAds() = 0;
  // A line through the log gate on behalf of the manager.
  virtual void Trace(std::string_view message) = 0;
  virtual void TraceError(std::string_view message) = 0;
  // The configured ids; in test mode an adapter writes AdMob's sample ids over the configured ones.
  virtual KavoAdNetworkIDS& networkIds() = 0;
  virtual bool testMode() const = 0;
  // The banner record of the configuration (a default one while there is none).
  virtual KavoBannerMediation bannerRecord() const = 0;
  // True while game code has asked the banner to be hidden.
  virtual bool isDevBannerHide() const = 0;
  virtual bool HasRewardedCallback() const = 0;
  // Hands the reward to the stored callback (nothing when none is stored or its owner is gone).
  virtual void ReportReward() = 0;
  // Starts the reload routine of `kind` for `network`: its next ad one second of game time later.
  virtual void StartReload(AdKind kind, AdNetworkName network) = 0;
  // Every network's banner, around the house interstitial.
  virtual void HideBannersForHouseAd() = 0;
  virtual void ShowBannersAfterHouseAd() = 0;
  // Alive exactly as long as the manager, and so its adapters: SDK notifications that arrive
  // later (an ad object outlives the manager) test it before they reach an adapter.
  virtual engine::Ref<engine::Object> lifeGuard() = 0;

 protected:
  ~AdNetworkHost() = default;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  virtual AdNetworkName name() const = 0;
  // Sets the network up from the host's ids and records; each step checks its own id first.
  // Called once a complete configuration with ads on has been applied.
  virtual void Initialise() = 0;
  // Whether this network has an adapter for `kind` at all; a priority walk treats a network that
  // has none as unknown.
  virtual bool Serves(AdKind kind) const = 0;
  // Loads the next ad of `kind` (the reload after a show); some networks load by themselves and
  // do nothing here.
  virtual void Load(AdKind kind) = 0;
  // Whether a show of `kind` is followed by the manager's reload routine; false for a network
  // that manages its own content.
  virtual bool ReloadsAfterShow(AdKind) const { return true; }
  // Puts an ad of `kind` on screen; true exactly when it did. A network that cannot show logs why
  // (where it has a line for it) and returns false.
  virtual bool Show(AdKind kind) = 0;
  // An ad of `kind` is loaded and could be shown now.
  virtual bool Ready(AdKind kind) const = 0;

  // The game's banner operations; only a network whose banner the game controls answers them.
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
  virtual void DestroyBanner() {}
  // Around the house interstitial: every network's banner steps aside and comes back.
  virtual void HideBannerForHouseAd() {}
  virtual void ShowBannerAfterHouseAd() {}

  // Drops every subscription to the network's notifications; the manager is going.
  virtual void Shutdown() {}
};

}  // namespace kavo
