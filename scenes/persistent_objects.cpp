#include "scenes/persistent_objects.h"

#include "ads/kavo_ads_manager.h"
#include "analytics/kavo_analytics_manager.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "game/game_clips.h"
#include "native/kavo_all_plugins_donot_destroy.h"
#include "package/kavo_logs_manager.h"
#include "scenes/cross_promotion_objects.h"

namespace rescue::scenes {

void AddPersistentObjects(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject(kMakerRootName);
  root.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
  // Off until its first frame has applied the mediation document (or the built-in copy).
  root.AddComponent<kavo::KavoAdsManager>()._AllEnabled = false;
  root.AddComponent<kavo::KavoAnalyticsManager>();
  // The house interstitial the mediation serves as KAVOADS; loaded by the cross promotion.
  AddHouseInterstitialPanel(root, root.AddComponent<kavo::CrossPromoInterstitial>());
  // Keeps the root (and everything under it) for the whole run.
  root.AddComponent<kavo::KavoAllPluginsDonotDestroy>();

  AddSoundPlayer(scene.CreateObject(kSoundPlayerName));
}

}  // namespace rescue::scenes
