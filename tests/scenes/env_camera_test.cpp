// The vehicle camera in the gameplay scene keeps the vehicle and the current checkpoint out from
// under the HUD (top bar, hint lines, mini-map, pads) on every frame of a mission, whenever the
// checkpoint is in view; and the mini-map sits with the world, under any open panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "kits/autopilot/autopilot.h"
#include "kits/camera/follow_camera.h"
#include "tests/scenes/env_fixture.h"

namespace rescue::testing {
namespace {

class EnvCameraTest : public SceneTest {
 protected:
  // The first covering element a world point shows under, or "".
  static std::string CoveredBy(const kits::FollowCamera& camera, engine::Vec3 world) {
    const engine::Vec2 p = camera.CanvasPoint(world, camera.transform().position());
    for (const auto& ref : camera.gameObject().GetComponent<engine::Camera>()->coveredBy) {
      engine::GameObject* o = ref.Get();
      if (!o || !o->activeInHierarchy()) continue;
      if (o->GetComponent<engine::RectTransform>()->CanvasRect().Contains(p)) return o->name;
    }
    return "";
  }
};

TEST_F(EnvCameraTest, TheCheckpointAndTheVehicleStayClearOfTheHudThroughAMission) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "mode " << mode);
    OpenEnv(mode, 2);
    CloseObjective();
    GameController_& mission = controller();
    engine::GameObject* cameraObject = mode == 0 ? mission.rcCamera : mission.heliCamera;
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = cameraObject->GetComponent<kits::FollowCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_GE(cameraObject->GetComponent<engine::Camera>()->coveredBy.size(), 8u) << "bar, hint lines, name, map and four pads";
    kits::Autopilot::SetEnabled(true);
    int checked = 0, failures = 0;
    for (int frame = 0; frame < 60 * 150 && !Active("UI/gameComplete") && failures < 5; ++frame) {
      Frames(1);
      if (!cameraObject->activeInHierarchy()) continue;
      const int next = GameController_::totalCheckedPoints;
      if (next >= static_cast<int>(mission._checkpoints.size())) continue;
      const engine::Vec3 goal = mission._checkpoints[static_cast<std::size_t>(next)]->transform.position();
      const engine::Vec2 p = camera->CanvasPoint(goal, camera->transform().position());
      const bool inView = p.x >= 0 && p.y >= 0 && p.x <= engine::kCanvasWidth && p.y <= engine::kCanvasHeight;
      const std::string goalUnder = inView ? CoveredBy(*camera, goal) : "";
      const std::string vehicleUnder = CoveredBy(*camera, mission.player->transform.position());
      checked += inView;
      if (!goalUnder.empty() || !vehicleUnder.empty()) {
        ++failures;
        ADD_FAILURE() << "frame " << frame << ": checkpoint under '" << goalUnder << "', vehicle under '"
                      << vehicleUnder << "'";
      }
    }
    kits::Autopilot::SetEnabled(false);
    EXPECT_TRUE(Active("UI/gameComplete"));
    EXPECT_GT(checked, 60) << "frames with the checkpoint in view";
  }
}

TEST_F(EnvCameraTest, TheMiniMapIsDrawnWithTheWorldUnderThePanels) {
  OpenEnv(0, 1);
  engine::GameObject* map = At("MiniMap");
  ASSERT_NE(map, nullptr);
  EXPECT_LT(map->GetComponent<engine::Canvas>()->sortOrder, At("UI")->GetComponent<engine::Canvas>()->sortOrder);
  const engine::Rect panel = At("MiniMap/MapPanel")->GetComponent<engine::RectTransform>()->CanvasRect();
  const engine::Rect bar = At("UI/hud")->GetComponent<engine::RectTransform>()->CanvasRect();
  EXPECT_GE(panel.y, bar.y + bar.height) << "below the top bar, not under it";
  EXPECT_LE(panel.x + panel.width, engine::kCanvasWidth);
}

}  // namespace
}  // namespace rescue::testing
