#include "kits/camera/follow_camera.h"

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "kits/car/car_controller.h"
#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

using engine::Vec3;

class FollowCameraTest : public KitsTest {};

TEST_F(FollowCameraTest, StaysAboveTheCarAndLeadsItWhenMoving) {
  engine::GameObject* car = nullptr;
  FollowCamera* cam = nullptr;
  engine.CreateScene("Cam", [&](engine::Scene& s) {
    car = &AddCar(s, {10, 0, 10}, 0);
    engine::GameObject& c = s.CreateObject("rcCamera");
    c.AddComponent<engine::Camera>();
    cam = &c.AddComponent<FollowCamera>();
    cam->target = car;
    cam->height = 25;
  });
  EXPECT_EQ(cam->transform().position(), (Vec3{10, 25, 10})) << "snaps on enabling";
  Hold(0, 1);
  RunSeconds(3);
  const Vec3 c = cam->transform().position();
  const Vec3 t = car->transform.position();
  EXPECT_NEAR(c.y, 25, 0.01f);
  EXPECT_NEAR(c.x, t.x, 0.01f);
  EXPECT_GT(c.z, t.z + 1) << "looks ahead of a moving car";
  EXPECT_LT(c.z, t.z + cam->maxLookAhead + 0.01f);
  Hold(0, 0);
  car->GetComponent<CarController>()->canControl = false;
  RunSeconds(10);
  EXPECT_NEAR(cam->transform().position().z, car->transform.position().z, 0.05f) << "settles over a parked car";
}

}  // namespace
}  // namespace kits::testing
