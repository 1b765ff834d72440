/*
 * Runs a mini map over three markers 100 apart and one checkpoint zone. Each test changes the
 * map's index or the scene, lets a frame pass so the map can catch up, and then checks the map's
 * own answers against the objects of its panel.
 */
#include "kits/minimap/mini_map.h"

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

using engine::Vec3;

class MiniMapTest : public KitsTest {
 protected:
  MiniMapTest() {
    engine.CreateScene("Map", [&](engine::Scene& s) {
      for (int i = 0; i < 3; ++i) {
        engine::GameObject& m = s.CreateObject("Marker_" + std::to_string(i));
        m.transform.SetPosition({i * 100.0f, 0, 0});
        markers.push_back(&m);
      }
      checkpoint = &AddZone(s, "CheckPoint_1", "CheckPoint", {30, 0, 30});
    });
    // The scene builder fills the marker list, so the map can only be given it afterwards.
    map = &MiniMap::Create();
    map->markers = markers;
  }
  engine::GameObject* Panel() const { return map->gameObject().FindChild("MapPanel"); }
  std::vector<engine::GameObject*> markers;
  engine::GameObject* checkpoint = nullptr;
  MiniMap* map = nullptr;
};

TEST_F(MiniMapTest, FollowsTheMarkerOfTheLevelAndHidesWithoutOne) {
  struct Case {
    int index;
    int followed;  // -1: hidden
  } cases[] = {{0, 0}, {2, 2}, {3, -1}, {-1, -1}, {1, 1}};
  // One map goes through all the cases, so index 1 after two hidden ones also shows that it comes
  // back.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.index);
    map->index = k.index;
    Frames(1);
    EXPECT_EQ(map->shown(), k.followed >= 0);
    EXPECT_EQ(Panel()->activeSelf(), k.followed >= 0);
    EXPECT_EQ(map->followed(), k.followed >= 0 ? markers[k.followed] : nullptr);
  }
}

TEST_F(MiniMapTest, PlacesTheTargetDotTowardsTheCheckpointAndOnTheEdgeWhenFar) {
  map->index = 0;  // at the origin; the checkpoint is 30 east and 30 north
  Frames(1);
  ASSERT_TRUE(map->targetShown());
  const engine::Vec2 near = map->targetDot();
  EXPECT_GT(near.x, 0);
  EXPECT_LT(near.y, 0);  // north is up, and canvas y grows downwards
  EXPECT_NEAR(near.x, 30 * map->panelSize * 0.5f / map->worldRadius, 0.01f);
  auto* dot = Panel()->FindChild("TargetDot")->GetComponent<engine::RectTransform>();
  EXPECT_EQ(dot->anchoredPosition, near);

  map->index = 2;  // 170 west of the checkpoint: off the map, pinned to its left edge
  Frames(1);
  // Marker 2 stands at x = 200 and the checkpoint at 30; the dot stops 6 short of the panel's edge
  // and still points north.
  EXPECT_NEAR(map->targetDot().x, -(map->panelSize * 0.5f - 6), 0.01f);
  EXPECT_LT(map->targetDot().y, 0);

  checkpoint->SetActive(false);  // reached: no target until the next one shows
  Frames(1);
  EXPECT_FALSE(map->targetShown());
  EXPECT_FALSE(Panel()->FindChild("TargetDot")->activeSelf());
}

}  // namespace
}  // namespace kits::testing
