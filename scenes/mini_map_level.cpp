#include "scenes/mini_map_level.h"

#include "game/level_manager.h"
#include "kits/minimap/mini_map.h"

namespace rescue::scenes {

// Before the level is set up `curLevel` is the selection minus one, which may be outside the
// list: the map then stays hidden instead of following another level's vehicle.
void MiniMapLevel::Update() {
  LevelManager* manager = levels.Get();
  kits::MiniMap* miniMap = map.Get();
  if (manager && miniMap) miniMap->index = manager->curLevel;
}

}  // namespace rescue::scenes
