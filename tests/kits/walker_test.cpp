/*
 * Runs walking figures through simulated time and checks where they end up and which way they
 * face. The player tests hold a pair of axes, let time pass and compare the position with pace
 * times time, leaving some tolerance for lag and turning. The group tests spawn pedestrians round
 * a centre and measure how far they stray from their homes. Axis input is also tested relative to
 * a camera's yaw, both from keys to world direction and back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kits/common/ground_math.h"
#include "kits/walker/pedestrian.h"
#include "kits/walker/player_walker.h"
#include "kits/walker/walker_group.h"
#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

using engine::Vec3;

// Adds nothing to KitsTest; it gives these tests a suite name of their own.
class WalkerTest : public KitsTest {};

TEST_F(WalkerTest, ThePlayerWalksForwardAndTurnsWithTheAxes) {
  engine::GameObject* w = nullptr;
  engine.CreateScene("Walk", [&](engine::Scene& s) { w = &AddWalker(s, {}, 0); });
  Hold(0, 1);
  RunSeconds(2);
  EXPECT_NEAR(w->transform.position().z, 2 * 5, 0.5f);  // 5 units a second, one frame of lag
  EXPECT_NEAR(w->transform.position().x, 0, 0.01f);
  Hold(1, 0);
  RunSeconds(0.45);
  // A quarter turn in 0.45 s means about 200 degrees a second; the 5 degrees of tolerance cover
  // the frame steps.
  EXPECT_NEAR(w->transform.yaw(), 90, 5);
  const Vec3 turned = w->transform.position();
  EXPECT_NEAR(engine::GroundDistance(turned, {0, 0, 10}), 0, 0.5f) << "turning on the spot";
  Hold(0, -1);
  RunSeconds(1);
  // The walker now faces +x, so backing off lowers x: half of 5 units a second for one second is
  // 2.5.
  EXPECT_NEAR(w->transform.position().x, turned.x - 2.5f, 0.3f);  // backs off at half pace
}

TEST_F(WalkerTest, ThePlayerIsStoppedByBuildingsAndOnlyMovesWhileActive) {
  engine::GameObject* w = nullptr;
  engine.CreateScene("Walk", [&](engine::Scene& s) {
    AddBuilding(s, {0, 0, 6}, {10, 4, 2});
    w = &AddWalker(s, {}, 0);
  });
  Hold(0, 1);
  RunSeconds(3);
  // The building is 2 deep and centred on z = 6, so its near face is at 5. Keeping 0.4 clear stops
  // the walker's centre at 4.6, while three seconds of free walking would reach 15.
  EXPECT_LT(w->transform.position().z, 5 - 0.4f + 0.05f);
  EXPECT_EQ(PlayerWalker::Active(), w->GetComponent<PlayerWalker>());
  w->SetActive(false);
  EXPECT_EQ(PlayerWalker::Active(), nullptr);
  const Vec3 at = w->transform.position();
  // The forward axis is still held, so standing still here comes from being inactive and not from
  // missing input.
  RunSeconds(1);
  EXPECT_EQ(w->transform.position(), at);
}

TEST_F(WalkerTest, AGroupSpawnsItsWalkersUnderTheParentInsideTheCircle) {
  engine::GameObject* group = nullptr;
  std::vector<Pedestrian*> walkers;
  engine.CreateScene("Crowd", [&](engine::Scene& s) {
    group = &s.CreateObject("civiliansWalk");
    // Takes index 0, so the holder is Child(1) and the checks can tell walkers under the holder
    // from walkers put straight under the group.
    group->CreateChild("Props");
    engine::GameObject& holder = group->CreateChild("Walkers");
    WalkerGroupOptions options;
    options.namePrefix = "Civilian";
    options.spawnRadius = 15;
    walkers = WalkerGroup::Spawn(holder, 12, {50, 0, 50}, options);
  });
  ASSERT_EQ(walkers.size(), 12u);
  ASSERT_EQ(group->Child(1)->ChildCount(), 12);
  EXPECT_EQ(group->Child(1)->Child(0)->name, "Civilian_0");
  for (Pedestrian* p : walkers) {
    EXPECT_LE(engine::GroundDistance(p->transform().position(), {50, 0, 50}), 15.01f);
    EXPECT_EQ(p->gameObject().layer, layers::Walkers);
    ASSERT_NE(p->gameObject().GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(p->gameObject().GetComponent<engine::Rigidbody>()->isKinematic());
  }
}

TEST_F(WalkerTest, PedestriansWanderButKeepToTheirArea) {
  struct Case {
    const char* what;
    bool bodies;
  } cases[] = {{"with bodies", true}, {"moved by their transforms", false}};
  // The same limits must hold whether a walker is moved through its body or by its transform.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<Pedestrian*> walkers;
    engine.CreateScene("Crowd", [&](engine::Scene& s) {
      WalkerGroupOptions options;
      options.bodies = k.bodies;
      options.spawnRadius = 5;
      options.areaRadius = 8;
      walkers = WalkerGroup::Spawn(s.CreateObject("soldiersWalk"), 10, {}, options);
    });
    Frames(1);
    std::vector<Vec3> homes, starts;
    for (Pedestrian* p : walkers) {
      // Distances are taken from each walker's own home, not from the centre the group was spawned
      // round.
      homes.push_back(p->home);
      starts.push_back(p->transform().position());
    }
    float farthest = 0;
    for (int second = 0; second < 60; ++second) {
      // Positions are sampled once a second, sixty times, and the largest distance of any walker
      // is kept.
      RunSeconds(1);
      for (std::size_t i = 0; i < walkers.size(); ++i)
        farthest = std::max(farthest, engine::GroundDistance(walkers[i]->transform().position(), homes[i]));
    }
    EXPECT_LE(farthest, 8 + 0.05f);
    int moved = 0;
    for (std::size_t i = 0; i < walkers.size(); ++i)
      if (engine::GroundDistance(walkers[i]->transform().position(), starts[i]) > 1) ++moved;
    // Not all ten are required, since a wanderer may happen to be back near its start when the
    // time is up.
    EXPECT_GE(moved, 7);
    // They face where they walk (one that just picked a new point may still be turning).
    int walking = 0, facing = 0;
    for (Pedestrian* p : walkers) {
      // Close to its destination a walker's bearing to it swings quickly, so those within 1 unit
      // are left out along with those standing.
      if (!p->walking() || engine::GroundDistance(p->destination(), p->transform().position()) < 1) continue;
      ++walking;
      if (std::abs(DeltaAngle(p->transform().yaw(), YawOf(p->destination() - p->transform().position()))) < 20) ++facing;
    }
    // At least half must face their way, in whole numbers: 5 walking need 3 facing. With none
    // walking it holds trivially.
    EXPECT_GE(facing * 2, walking);
  }
}

}  // namespace
}  // namespace kits::testing

namespace kits::testing {
namespace {

// Screen-relative walking: the axes are a direction on screen; the walker turns to face it and
// walks that way at once, without turning on the spot first.
TEST_F(WalkerTest, ScreenRelativeWalkingGoesWhereTheKeysPointAndFacesThatWay) {
  struct Case {
    float horizontal, vertical;
    float viewYaw;
    Vec3 way;  // world direction expected
    float yaw;
  } cases[] = {
      {1, 0, 0, {1, 0, 0}, 90},       // right on screen: east under a north-up camera
      {0, -1, 0, {0, 0, -1}, 180},    // down: south, at full pace (no half-speed reverse)
      {-1, 1, 0, {-0.7071f, 0, 0.7071f}, -45},
      {0, 1, 90, {1, 0, 0}, 90},      // up on screen under a camera turned to face east
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.horizontal << "," << c.vertical << " view " << c.viewYaw);
    engine::GameObject* w = nullptr;
    engine.CreateScene("Walk", [&](engine::Scene& s) { w = &AddWalker(s, {}, 0); });
    auto* walker = w->GetComponent<PlayerWalker>();
    walker->screenRelative = true;
    walker->viewYaw = c.viewYaw;
    Hold(c.horizontal, c.vertical);
    RunSeconds(1);
    const Vec3 p = w->transform.position();
    // One second of walking covers the pace itself, so the expected position is the direction
    // times this: at pace 5 the diagonal case ends near -3.54, 3.54.
    const float pace = walker->speed;
    EXPECT_NEAR(p.x, c.way.x * pace, 0.6f);
    EXPECT_NEAR(p.z, c.way.z * pace, 0.6f);
    // Comparing through DeltaAngle treats -45 and 315, or 180 and -180, as the same heading.
    EXPECT_NEAR(DeltaAngle(w->transform.yaw(), c.yaw), 0, 3);
    // Letting go stops it where it stands.
    Hold(0, 0);
    RunSeconds(0.5);
    EXPECT_NEAR(engine::GroundDistance(w->transform.position(), p), 0, 0.2f);
  }
}

TEST_F(WalkerTest, ScreenInputForAWorldDirectionUndoesTheView) {
  // Belongs to no scene or object; the conversion is tested with nothing but viewYaw set.
  PlayerWalker walker;
  walker.viewYaw = 90;
  const engine::Vec2 east = walker.ScreenInputFor({5, 0, 0});  // east is up on a camera facing east
  EXPECT_NEAR(east.x, 0, 1e-4f);
  EXPECT_NEAR(east.y, 1, 1e-4f);
  walker.viewYaw = 0;
  // The result has length 1 whatever the input's length: (-3, -3) is about 4.24 long and comes
  // back as -0.7071 on both axes.
  const engine::Vec2 southWest = walker.ScreenInputFor({-3, 0, -3});
  EXPECT_NEAR(southWest.x, -0.7071f, 1e-3f);
  EXPECT_NEAR(southWest.y, -0.7071f, 1e-3f);
}

}  // namespace
}  // namespace kits::testing
