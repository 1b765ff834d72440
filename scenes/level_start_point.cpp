/*
 * Enabling the level object moves the on-foot player first, then snaps the optional camera to
 * follow; without a player it only logs a warning.
 */
#include "scenes/level_start_point.h"

#include "engine/app/log.h"
#include "kits/camera/follow_camera.h"

namespace rescue::scenes {

void LevelStartPoint::OnEnable() {
  if (!onFootPlayer) {
    engine::Log::Warning("LevelStartPoint: " + gameObject().Path() + " has no player on foot to place");
    return;
  }
  onFootPlayer->transform.SetPosition(position);
  onFootPlayer->transform.SetYaw(yaw);
  if (onFootCamera) onFootCamera->Snap();
}

}  // namespace rescue::scenes
