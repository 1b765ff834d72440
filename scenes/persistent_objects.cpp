#include "scenes/persistent_objects.h"

#include "ads/kavo_ads_manager.h"
#include "ads/kavo_logs_manager.h"
#include "analytics/kavo_analytics_manager.h"
#include "game/game_clips.h"

namespace rescue::scenes {

void AddPersistentObjects(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject(kMakerRootName);
  root.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
  // Off until the mediation document can be fetched: with no configuration there is nothing
  // to show ads from.
  root.AddComponent<kavo::KavoAdsManager>()._AllEnabled = false;
  root.AddComponent<kavo::KavoAnalyticsManager>();

  AddSoundPlayer(scene.CreateObject(kSoundPlayerName));
}

}  // namespace rescue::scenes
