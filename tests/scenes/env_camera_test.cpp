// The vehicle camera in the gameplay scene keeps the vehicle and the current checkpoint out from
// under the HUD (top bar, hint lines, mini-map, pads, the ad banner) on every frame of a mission, whenever the
// checkpoint is in view; and the mini-map sits with the world, under any open panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/banner_band.h"
#include "engine/ui/ui.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "kits/autopilot/autopilot.h"
#include "kits/camera/follow_camera.h"
#include "sdks/ad_stage.h"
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
    EXPECT_FALSE(camera->followYaw) << "the clearance reckons with a north-up view";
    EXPECT_GE(cameraObject->GetComponent<engine::Camera>()->coveredBy.size(), 8u) << "bar, hint lines, name, map, four pads and the banner";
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

// The banner is drawn over the world like the HUD. The car stands frozen at a distance from the
// first checkpoint that would put the checkpoint under the banner in a view centred on the car;
// the view moves so that the checkpoint shows, with the banner at the bottom (where the demo's
// document puts it) or at the top.
TEST_F(EnvCameraTest, TheCheckpointInViewStaysClearOfTheBanner) {
  struct Case {
    sdks::BannerPlace place;
    float shownAt;  // canvas height at which a centred view shows the checkpoint: in the banner, by the edge
  };
  for (const Case c : {Case{sdks::BannerPlace::Bottom, engine::kCanvasHeight - 10}, Case{sdks::BannerPlace::Top, 10}}) {
    SCOPED_TRACE(std::string(sdks::ToString(c.place)));
    sdks::AdStage::Reset();
    OpenEnv(0, 1);
    for (const sdks::AdNetwork network : sdks::kStandInNetworks) sdks::AdStage::HideBanner(network);
    sdks::AdStage::ShowBanner(sdks::AdNetwork::ADMOB, c.place, sdks::BannerSizeClass::Banner);
    CloseObjective();
    ASSERT_TRUE(engine::BannerBand::Current());
    const engine::Rect banner = engine::BannerBand::BannerRect(*engine::BannerBand::Current());
    levels().Enable_Vehicle_Mode();
    GameController_& mission = controller();
    auto* camera = mission.rcCamera->GetComponent<kits::FollowCamera>();
    ASSERT_NE(camera, nullptr);
    const float scale = engine::kCanvasHeight / mission.rcCamera->GetComponent<engine::Camera>()->viewHeight;
    const engine::Vec3 goal = mission._checkpoints[0]->transform.position();
    // North up: a point that far south of the middle of the view shows at that height.
    const float away = (c.shownAt - engine::kCanvasHeight / 2) / scale;
    mission.player->transform.SetPosition({goal.x + 3, goal.y, goal.z + away});
    mission.player->GetComponent<engine::Rigidbody>()->SetConstraints(engine::kFreezeAll);  // nothing nudges it
    Frames(1);
    const engine::Vec3 car = mission.player->transform.position();
    ASSERT_TRUE(banner.Contains(camera->CanvasPoint(goal, {car.x, 0, car.z}))) << "a centred view hides it";
    RunSeconds(2);
    const engine::Vec2 shown = camera->CanvasPoint(goal, camera->transform().position());
    EXPECT_FALSE(banner.Contains(shown)) << "checkpoint at " << shown.x << "," << shown.y;
    EXPECT_TRUE(shown.y >= 0 && shown.y <= engine::kCanvasHeight) << "and still in view";
  }
  sdks::AdStage::Reset();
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
