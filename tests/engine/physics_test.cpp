// Rigid bodies, triggers, collisions and layers in the ground plane (engine/physics).
#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/time/time.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::BodyType;
using engine::BoxCollider;
using engine::CircleCollider;
using engine::Collider;
using engine::Collision;
using engine::Component;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::Vec3;
using rescue::testing::EngineTest;

// Every contact callback, as "<object> <callback> <other's tag>", in the order they came.
struct Journal {
  std::vector<std::string> lines;
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
  int CountContaining(const std::string& part) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  int IndexOf(const std::string& line) const {
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
  }
};

class Recorder : public Component {
 public:
  explicit Recorder(Journal& journal) : journal_(journal) {}
  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other.tag()); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other.tag()); }
  void OnCollisionEnter(Collision& c) override {
    Note("CollisionEnter", c.tag());
    enter = c;
    enterFrame = engine::Time::frameCount();
  }
  void OnCollisionStay(Collision& c) override {
    Note("CollisionStay", c.tag());
    stayFrames.push_back(engine::Time::frameCount());
  }
  void OnCollisionExit(Collision& c) override {
    Note("CollisionExit", c.tag());
    exitFrame = engine::Time::frameCount();
  }

  Collision enter;
  std::int64_t enterFrame = -1, exitFrame = -1;
  std::vector<std::int64_t> stayFrames;

 private:
  void Note(const char* what, const std::string& tag) { journal_.lines.push_back(gameObject().name + " " + what + " " + tag); }
  Journal& journal_;
};

// Sets the body's velocity before every step, like a player holding the stick.
class Driver : public Component {
 public:
  Vec3 velocity{};
  void FixedUpdate() override {
    if (auto* rb = gameObject().GetComponent<Rigidbody>()) rb->SetVelocity(velocity);
  }
};

class PhysicsTest : public EngineTest {
 protected:
  PhysicsTest() { Physics::ResetLayerCollisions(); }
  ~PhysicsTest() override { Physics::ResetLayerCollisions(); }

  // A collider without a rigidbody (so on its own static body), with a recorder.
  GameObject& Zone(const std::string& name, const std::string& tag, Vec3 pos, Vec3 size, bool trigger = true,
                   int layer = 0) {
    return engine.Instantiate(name, [&](GameObject& o) {
      o.tag = tag;
      o.layer = layer;
      o.transform.SetPosition(pos);
      auto& box = o.AddComponent<BoxCollider>();
      box.size = size;
      box.isTrigger = trigger;
      o.AddComponent<Recorder>(journal);
    });
  }

  // A round body with a recorder and a driver.
  GameObject& Mover(const std::string& name, const std::string& tag, Vec3 pos, Vec3 velocity,
                    BodyType type = BodyType::Dynamic, int layer = 0) {
    return engine.Instantiate(name, [&](GameObject& o) {
      o.tag = tag;
      o.layer = layer;
      o.transform.SetPosition(pos);
      auto& rb = o.AddComponent<Rigidbody>();
      rb.bodyType = type;
      rb.SetVelocity(velocity);
      o.AddComponent<CircleCollider>().radius = 0.5f;
      o.AddComponent<Recorder>(journal);
    });
  }

  static Rigidbody& Body(GameObject& o) { return *o.GetComponent<Rigidbody>(); }

  Journal journal;
};

// ---------------------------------------------------------------- bodies

TEST_F(PhysicsTest, DynamicBodyMovesAndItsTransformFollowsKeepingHeight) {
  auto& car = Mover("car", "Player", {1, 2.5f, -1}, {3, 0, 4});
  Body(car).angularDrag = 0;
  Body(car).SetAngularVelocity(90);
  Frames(60);
  const Vec3 p = car.transform.position();
  EXPECT_NEAR(p.x, 4, 1e-3);
  EXPECT_FLOAT_EQ(p.y, 2.5f);
  EXPECT_NEAR(p.z, 3, 1e-3);
  // Yaw grows clockwise seen from above, as the transforms count it.
  EXPECT_NEAR(car.transform.yaw(), 90, 0.5);
  EXPECT_NEAR(Body(car).velocity().x, 3, 1e-4);
  EXPECT_NEAR(Body(car).velocity().z, 4, 1e-4);
  EXPECT_NEAR(Body(car).angularVelocity(), 90, 0.5);
}

TEST_F(PhysicsTest, ForceAndTorqueActOnTheBodysMass) {
  auto& car = Mover("car", "Player", {}, {});
  Body(car).mass = 2;
  Body(car).angularDrag = 0;
  Frames(1);
  auto* body = static_cast<b2Body*>(Body(car).body);
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->GetMass(), 2, 1e-5);
  const float inertia = body->GetInertia();
  for (int i = 0; i < 60; ++i) {
    Body(car).AddForce({4, 0, 0});
    Body(car).AddTorque(inertia);  // one rad/s² about y
    Frames(1);
  }
  EXPECT_NEAR(Body(car).velocity().x, 2, 1e-3);  // a = F / m over one second
  EXPECT_NEAR(Body(car).angularVelocity(), 57.3, 0.5);
  EXPECT_GT(car.transform.yaw(), 0);
}

TEST_F(PhysicsTest, GameCodeMovingATransformTeleportsTheBody) {
  auto& car = Mover("car", "Player", {}, {1, 0, 0});
  Frames(30);
  car.transform.SetPosition({10, 0, 10});
  car.transform.SetYaw(45);
  Frames(30);
  EXPECT_NEAR(car.transform.position().x, 10.5f, 1e-3);
  EXPECT_NEAR(car.transform.position().z, 10, 1e-3);
  EXPECT_NEAR(car.transform.yaw(), 45, 1e-3);
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesInOneStep) {
  auto& lift = Mover("lift", "Lift", {}, {}, BodyType::Kinematic);
  Frames(1);
  Body(lift).MovePosition({2, 0, -3});
  Frames(1);
  EXPECT_FLOAT_EQ(lift.transform.position().x, 2);
  EXPECT_FLOAT_EQ(lift.transform.position().z, -3);
  Frames(5);
  EXPECT_FLOAT_EQ(lift.transform.position().x, 2) << "the move does not leave the body drifting";
}

// Where a kinematic body stands in Box2D's world: solved every step, asleep through them (still,
// with nothing able to reach it this step) or out of the world (with nothing near for a few steps).
enum class Standing { Awake, Asleep, Far };

Standing StandingOf(const Rigidbody& rb) {
  const auto* b = static_cast<const b2Body*>(rb.body);
  if (!b->IsEnabled()) return Standing::Far;
  return b->IsAwake() ? Standing::Awake : Standing::Asleep;
}

std::string PrintStanding(Standing s) {
  return s == Standing::Awake ? "awake" : s == Standing::Asleep ? "asleep" : "far";
}

// Whatever could make a step differ for a kinematic body keeps it awake in the world.
TEST_F(PhysicsTest, KinematicBodiesSleepOrLeaveOnlyWhereNothingCanReachThem) {
  struct Case {
    const char* name;
    Vec3 kinematicVelocity;
    Vec3 dynamicAt;  // a ball of radius 0.5, left at rest unless it has a velocity
    Vec3 dynamicVelocity;
    Standing standing;
    bool triggerOnIt = false;  // the kinematic body carries a trigger
    bool zoneOnItsWay = false;  // a static trigger zone 2 units ahead
  } cases[] = {
      {"still, a resting ball 2.4 units off", {}, {2.4f, 0, 0}, {}, Standing::Asleep},
      {"still, a resting ball 4 units off", {}, {4, 0, 0}, {}, Standing::Far},
      {"still, a resting ball nearly touching", {}, {1.4f, 0, 0}, {}, Standing::Awake},
      {"still, a moving ball 5 units off", {}, {5, 0, 0}, {0, 0, 1}, Standing::Awake},
      {"still, a moving ball 40 units off", {}, {40, 0, 0}, {0, 0, 1}, Standing::Far},
      {"still, nothing near", {}, {200, 0, 0}, {}, Standing::Far},
      {"moving, a resting ball 2.4 units off", {0, 0, 1}, {2.4f, 0, 0}, {}, Standing::Awake},
      {"moving, nothing near", {1, 0, 0}, {200, 0, 0}, {}, Standing::Far},
      {"moving, nothing near, carrying a trigger", {1, 0, 0}, {200, 0, 0}, {}, Standing::Awake, true},
      {"moving, nothing near but a zone ahead", {1, 0, 0}, {200, 0, 0}, {}, Standing::Awake, false, true},
  };
  float offset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    offset += 1000;  // far apart: the cases do not meet
    auto& traffic = Mover(std::string("traffic ") + c.name, "Traffic", {offset, 0, 0}, c.kinematicVelocity, BodyType::Kinematic);
    if (c.triggerOnIt) {
      auto& sensor = traffic.AddComponent<CircleCollider>();
      sensor.radius = 0.2f;
      sensor.isTrigger = true;
    }
    if (c.zoneOnItsWay) Zone(std::string("zone ") + c.name, "Zone", {offset + 3, 0, 0}, {2, 1, 2});
    Mover(std::string("ball ") + c.name, "Player", {offset + c.dynamicAt.x, 0, c.dynamicAt.z}, c.dynamicVelocity);
    Frames(5);
    EXPECT_EQ(PrintStanding(StandingOf(Body(traffic))), PrintStanding(c.standing));
  }
}

// A far body that nothing could reach for many steps comes back at once when game code puts
// something next to it: a new ball, a ball or a zone moved there, a neighbour turned dynamic.
TEST_F(PhysicsTest, AFarBodyComesBackAtOnceWhenSomethingIsPutNextToIt) {
  // Each case sets up what it needs far from the body, and hands back the change that puts it
  // 1.5 units from it: within reach of the body's next step.
  using Change = std::function<void()>;
  struct Case {
    const char* name;
    std::function<Change(Vec3 at)> prepare;
  } cases[] = {
      {"a ball made there", [this](Vec3 at) -> Change { return [this, at] { Mover("ball", "Player", at, {}); }; }},
      {"a ball moved there",
       [this](Vec3 at) -> Change {
         GameObject* ball = &Mover("ball", "Player", at + Vec3{0, 0, 500}, {});
         return [ball, at] { ball->transform.SetPosition(at); };
       }},
      {"a zone moved there",
       [this](Vec3 at) -> Change {
         GameObject* zone = &Zone("zone", "Zone", at + Vec3{0, 0, 500}, {2, 1, 2});
         return [zone, at] { zone->transform.SetPosition(at); };
       }},
      {"a kinematic neighbour turned dynamic",
       [this](Vec3 at) -> Change {
         Rigidbody* neighbour = &Body(Mover("neighbour", "Player", at, {}, BodyType::Kinematic));
         return [neighbour] { neighbour->bodyType = BodyType::Dynamic; };
       }},
  };
  float offset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    offset += 3000;
    auto& traffic = Mover("traffic", "Traffic", {offset, 0, 0}, {0, 0, 0.5f}, BodyType::Kinematic);
    const Change change = c.prepare({offset + 1.5f, 0, 0});
    Frames(30);
    ASSERT_EQ(PrintStanding(StandingOf(Body(traffic))), PrintStanding(Standing::Far));
    change();
    Frames(1);
    EXPECT_EQ(PrintStanding(StandingOf(Body(traffic))), PrintStanding(Standing::Awake));
  }
}

// A far body moves as Box2D would have moved it, sum for sum, the translation limit included: a
// far body and its mirror image kept in the world by a trigger it carries end up exact mirrors.
TEST_F(PhysicsTest, AFarKinematicBodyMovesExactlyAsInTheWorld) {
  struct Case {
    const char* name;
    Vec3 velocity;
    float yawRate;  // degrees per second
  } cases[] = {
      {"slow and turning", {3.3f, 0, -1.7f}, 37.5f},
      {"over the translation limit", {250, 0, 91}, -400},
  };
  float offset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    offset += 10000;
    auto& far = Mover("far", "Traffic", {offset + 0.37f, 0, 0.11f}, c.velocity, BodyType::Kinematic);
    auto& kept = Mover("kept", "Traffic", {-offset - 0.37f, 0, 0.11f}, {-c.velocity.x, 0, c.velocity.z},
                       BodyType::Kinematic);
    auto& sensor = kept.AddComponent<CircleCollider>();
    sensor.radius = 0.1f;
    sensor.isTrigger = true;
    Body(far).SetAngularVelocity(c.yawRate);
    Body(kept).SetAngularVelocity(-c.yawRate);
    Frames(1);
    for (int i = 0; i < 90; ++i) {
      ASSERT_EQ(StandingOf(Body(far)), Standing::Far);
      ASSERT_EQ(StandingOf(Body(kept)), Standing::Awake);
      ASSERT_EQ(far.transform.position().x, -kept.transform.position().x) << "frame " << i;
      ASSERT_EQ(far.transform.position().z, kept.transform.position().z) << "frame " << i;
      ASSERT_EQ(far.transform.yaw(), -kept.transform.yaw()) << "frame " << i;
      ASSERT_EQ(Body(far).velocity().x, -Body(kept).velocity().x) << "frame " << i;
      Frames(1);
    }
    EXPECT_GT(std::abs(far.transform.position().x - offset), 4) << "it did move";
  }
}

// A far body comes back before anything can touch it, however fast both close in: a far car and a
// ball speeding at each other meet as their mirror images do, where the car is kept in the world
// by a trigger it carries.
TEST_F(PhysicsTest, AFarBodyAndABallClosingFastMeetAsInTheWorld) {
  struct Row {
    GameObject *far, *kept, *ball, *twin;
  };
  // Closing at up to twice Box2D's translation limit a step, from starts a fraction of a step
  // apart, so that some row closes its last gap within one step.
  for (const float speed : {30.0f, 110.0f}) {
    SCOPED_TRACE(speed);
    std::vector<Row> rows;
    for (int k = 0; k < 16; ++k) {
      const float z = speed * 100 + k * 10.0f;  // a row of its own
      const float start = 100 + k * 0.23f;
      Row r;
      r.far = &Mover("far", "Traffic", {-start, 0, z}, {speed, 0, 0}, BodyType::Kinematic);
      r.kept = &Mover("kept", "Traffic", {start, 0, z}, {-speed, 0, 0}, BodyType::Kinematic);
      auto& sensor = r.kept->AddComponent<CircleCollider>();
      sensor.radius = 0.1f;
      sensor.isTrigger = true;
      r.ball = &Mover("ball", "Player", {-20, 0, z}, {-speed, 0, 0});
      r.twin = &Mover("twin", "Player", {20, 0, z}, {speed, 0, 0});
      rows.push_back(r);
    }
    Frames(1);
    ASSERT_EQ(StandingOf(Body(*rows[0].far)), Standing::Far);
    Frames(static_cast<int>(90 * 60 / (2 * speed)) + 30);
    for (const Row& r : rows) {
      const Recorder& b = *r.ball->GetComponent<Recorder>();
      const Recorder& t = *r.twin->GetComponent<Recorder>();
      ASSERT_GT(b.enterFrame, 0);
      EXPECT_EQ(b.enterFrame, t.enterFrame);
      EXPECT_NEAR(r.ball->transform.position().x, -r.twin->transform.position().x, 1e-3);
      EXPECT_NEAR(Body(*r.ball).velocity().x, -Body(*r.twin).velocity().x, 1e-3);
      EXPECT_GT(Body(*r.ball).velocity().x, 0.99f * speed) << "the car carries the ball off";
    }
  }
}

// A crowd standing round a resting ball leaves the world (a ball at rest, touched by nothing,
// reaches nowhere), and a car that drives into the ball, or is put against it, sends it into the
// crowd as in a mirror image of the scene where every walker is kept in the world by a trigger it
// carries.
TEST_F(PhysicsTest, ACrowdRoundARestingBallLeavesAndIsMetAsInTheWorld) {
  struct Side {
    GameObject *ball, *car;
    std::vector<GameObject*> walkers;
  };
  int row = 0;
  for (const bool placed : {false, true})
    for (const float speed : {8.0f, 45.0f, 110.0f}) {
      SCOPED_TRACE(std::string(placed ? "put against it at " : "driving in at ") + std::to_string(speed));
      const float z = static_cast<float>(++row) * 100;
      // The nearest walkers are as near as a walker can be and still leave.
      auto side = [&](float sign, bool kept) {
        Side s;
        s.ball = &Mover("ball", "Ball", {sign * 30, 0, z}, {});
        for (int i = 0; i < 8; ++i) {
          const float dx = 2.75f + 0.3f * static_cast<float>(i);
          const float dz = (i % 2 ? 1 : -1) * 0.1f * static_cast<float>(i);
          GameObject& w = Mover("walker", "Walker", {sign * (30 + dx), 0, z + dz}, {}, BodyType::Kinematic);
          if (kept) {
            auto& sensor = w.AddComponent<CircleCollider>();
            sensor.radius = 0.1f;
            sensor.isTrigger = true;
          }
          s.walkers.push_back(&w);
        }
        s.car = &Mover("car", "Car", {sign * (placed ? -200 : 2), 0, z}, {}, BodyType::Kinematic);
        return s;
      };
      const Side far = side(1, false), kept = side(-1, true);
      Frames(30);
      ASSERT_EQ(PrintStanding(StandingOf(Body(*far.walkers[0]))), PrintStanding(Standing::Far));
      if (placed) {
        far.car->transform.SetPosition({30 - 0.99f, 0, z});
        kept.car->transform.SetPosition({-30 + 0.99f, 0, z});
      }
      Body(*far.car).SetVelocity({speed, 0, 0});
      Body(*kept.car).SetVelocity({-speed, 0, 0});
      Frames(static_cast<int>(40 * 60 / speed) + 60);
      ASSERT_GT(far.ball->GetComponent<Recorder>()->enterFrame, 0);
      EXPECT_EQ(far.ball->GetComponent<Recorder>()->enterFrame, kept.ball->GetComponent<Recorder>()->enterFrame);
      EXPECT_NEAR(far.ball->transform.position().x, -kept.ball->transform.position().x, 1e-3);
      EXPECT_NEAR(far.ball->transform.position().z, kept.ball->transform.position().z, 1e-3);
      for (std::size_t i = 0; i < far.walkers.size(); ++i)
        EXPECT_EQ(far.walkers[i]->GetComponent<Recorder>()->enterFrame,
                  kept.walkers[i]->GetComponent<Recorder>()->enterFrame)
            << "walker " << i;
    }
}

// A sleeping or far body's steps come out as an awake one's: given a move or a velocity it goes
// exactly where it would have, and a ball rolling into it meets it as it meets a static twin.
TEST_F(PhysicsTest, ASleepingOrFarKinematicBodyMovesAndIsMetAsIfAwake) {
  struct Case {
    const char* name;
    Vec3 ballAt;  // a resting dynamic ball near the lift keeps it in the world, asleep
    Standing standing;
    float targetDistance;  // from the rolling balls to the lift and to the wall
  } cases[] = {
      {"asleep", {2.4f, 0, 0}, Standing::Asleep, 40},
      {"far", {300, 0, 0}, Standing::Far, 120},
  };
  float offset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    offset += 5000;
    auto& lift = Mover("lift", "Lift", {offset - 300, 0, 0}, {}, BodyType::Kinematic);
    Mover("resting ball", "Player", {offset - 300 + c.ballAt.x, 0, c.ballAt.z}, {});
    Frames(5);
    ASSERT_EQ(PrintStanding(StandingOf(Body(lift))), PrintStanding(c.standing));
    Body(lift).MovePosition({offset - 298, 0, -3});
    Frames(1);
    EXPECT_FLOAT_EQ(lift.transform.position().x, offset - 298);
    EXPECT_FLOAT_EQ(lift.transform.position().z, -3);
    Frames(5);
    Body(lift).SetVelocity({0, 0, 6});
    Frames(10);
    EXPECT_NEAR(lift.transform.position().z, -2, 1e-4);

    // Two balls at rest away from their targets, a sleeping or far kinematic box and a static box,
    // set rolling at once: each meets its target on the same frame and bounces off it the same way.
    auto target = [&](const char* name, float x, bool kinematic) -> GameObject& {
      GameObject& box = Zone(name, "Wall", {offset + x, 0, 100}, {2, 1, 2}, false);
      if (kinematic) box.AddComponent<Rigidbody>().bodyType = BodyType::Kinematic;
      return box;
    };
    auto& sleeper = target("sleeper", c.targetDistance, true);
    target("wall", -c.targetDistance, false);
    if (c.standing == Standing::Asleep) {
      // Resting balls beside both targets, out of the rolling balls' way, keep the lift in the world.
      Mover("keeper", "Player", {offset + c.targetDistance, 0, 103}, {});
      Mover("keeper", "Player", {offset - c.targetDistance, 0, 103}, {});
    }
    auto& right = Mover("right", "Player", {offset + 0.01f, 0, 100}, {});
    auto& left = Mover("left", "Player", {offset - 0.01f, 0, 100}, {});
    Frames(5);
    ASSERT_EQ(PrintStanding(StandingOf(Body(sleeper))), PrintStanding(c.standing));
    Body(right).SetVelocity({12, 0, 0});
    Body(left).SetVelocity({-12, 0, 0});
    Frames(900);
    const Recorder& r = *right.GetComponent<Recorder>();
    const Recorder& l = *left.GetComponent<Recorder>();
    ASSERT_GT(r.enterFrame, 0);
    EXPECT_EQ(r.enterFrame, l.enterFrame);
    EXPECT_NEAR(right.transform.position().x - offset, -(left.transform.position().x - offset), 1e-3);
    EXPECT_NEAR(Body(right).velocity().x, -Body(left).velocity().x, 1e-3);
  }
}

TEST_F(PhysicsTest, MassIsTheRigidbodysWhateverItsColliders) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> colliders;
  };
  const std::vector<Case> cases = {
      {"box", [](GameObject& o) { o.AddComponent<BoxCollider>().size = {2, 1, 3}; }},
      {"circle", [](GameObject& o) { o.AddComponent<CircleCollider>().radius = 2; }},
      {"box and child circle",
       [](GameObject& o) {
         o.AddComponent<BoxCollider>();
         auto& child = o.CreateChild("wing");
         child.transform.SetLocalPosition({2, 0, 0});
         child.AddComponent<CircleCollider>();
       }},
      {"trigger only", [](GameObject& o) { o.AddComponent<BoxCollider>().isTrigger = true; }},
      {"no collider", [](GameObject&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& o = engine.Instantiate(c.name, [&](GameObject& g) {
      g.AddComponent<Rigidbody>().mass = 7.5f;
      c.colliders(g);
    });
    Frames(1);
    auto* body = static_cast<b2Body*>(Body(o).body);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->GetMass(), 7.5f, 1e-4);
    Body(o).mass = 3;
    Frames(1);
    EXPECT_NEAR(body->GetMass(), 3, 1e-4) << "a changed mass applies at the next step";
  }
}

// ---------------------------------------------------------------- constraints

struct FreezeCase {
  const char* name;
  std::uint32_t constraints;
  bool xHeld, zHeld, yawHeld;
};

class FreezeTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesHoldWhenHit) {
  const FreezeCase& c = GetParam();
  auto& crate = engine.Instantiate("crate", [](GameObject& o) {
    o.transform.SetPosition({0, 0, 0});
    o.AddComponent<Rigidbody>();
    o.AddComponent<BoxCollider>().size = {1, 1, 1};
  });
  Body(crate).SetConstraints(c.constraints);
  // Hits the crate off centre and at an angle, so that it would slide both ways and spin.
  auto& ball = Mover("ball", "Hazard", {-3, 0, -3.3f}, {6, 0, 6});
  Body(ball).mass = 4;
  RunSeconds(1.5);
  const Vec3 p = crate.transform.position();
  const float yaw = crate.transform.yaw();
  if (c.xHeld) {
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(Body(crate).velocity().x, 0);
  } else {
    EXPECT_GT(std::abs(p.x), 0.05f);
  }
  if (c.zHeld) {
    EXPECT_EQ(p.z, 0);
  } else {
    EXPECT_GT(std::abs(p.z), 0.05f);
  }
  if (c.yawHeld) {
    EXPECT_EQ(yaw, 0);
  } else {
    EXPECT_GT(std::abs(yaw), 1);
  }
  EXPECT_GE(journal.Count("ball CollisionEnter Untagged"), 1) << "a frozen body still collides";
}

INSTANTIATE_TEST_SUITE_P(Physics, FreezeTest,
                         ::testing::Values(FreezeCase{"None", engine::kFreezeNone, false, false, false},
                                           FreezeCase{"All", engine::kFreezeAll, true, true, true},
                                           FreezeCase{"PositionX", engine::kFreezePositionX, true, false, false},
                                           FreezeCase{"PositionZ", engine::kFreezePositionZ, false, true, false},
                                           FreezeCase{"Position", engine::kFreezePosition, true, true, false},
                                           FreezeCase{"RotationY", engine::kFreezeRotationY, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FrozenBodyMovedByGameCodeHoldsItsNewPlace) {
  auto& car = Mover("car", "Player", {}, {});
  Body(car).SetConstraints(engine::kFreezeAll);
  Frames(2);
  car.transform.SetPosition({5, 0, 5});
  auto& ball = Mover("ball", "Hazard", {2, 0, 5}, {8, 0, 0});
  ball.GetComponent<CircleCollider>()->bounciness = 1;
  RunSeconds(1);
  EXPECT_EQ(car.transform.position().x, 5);
  EXPECT_EQ(car.transform.position().z, 5);
  EXPECT_LT(Body(ball).velocity().x, -7) << "what hits a frozen body bounces off as off a wall";
}

// ---------------------------------------------------------------- triggers

struct DriveCase {
  const char* name;
  BodyType car;           // the body driving through
  bool zoneHasBody;       // the zone sits on a kinematic body instead of its own static one
  bool triggerOnCar;      // the car carries the trigger and the zone is solid
  bool expectReport;
  float from = 0;  // where the car starts, driving at `speed` towards the zone at 5
  float speed = 5;
};

class TriggerDriveTest : public PhysicsTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(TriggerDriveTest, DrivingThroughAZoneEntersAndExitsOnceOnBothSides) {
  const DriveCase& c = GetParam();
  auto& zone = Zone("zone", "Checkpoint", {5, 0, 0}, {2, 1, 2}, !c.triggerOnCar);
  if (c.zoneHasBody) zone.AddComponent<Rigidbody>().bodyType = BodyType::Kinematic;
  auto& car = Mover("car", "Player", {c.from, 0, 0}, {c.speed, 0, 0}, c.car);
  car.GetComponent<CircleCollider>()->isTrigger = c.triggerOnCar;
  for (int i = 0; i < 150; ++i) {
    if (c.car == BodyType::Static) car.transform.SetPosition({c.from + i * c.speed / 60, 0, 0});
    Frames(1);
  }
  EXPECT_GT(car.transform.position().x, 8);
  if (!c.expectReport) {
    EXPECT_THAT(journal.lines, ::testing::IsEmpty());
    return;
  }
  EXPECT_EQ(journal.Count("car TriggerEnter Checkpoint"), 1);
  EXPECT_EQ(journal.Count("zone TriggerEnter Player"), 1);
  EXPECT_EQ(journal.Count("car TriggerExit Checkpoint"), 1);
  EXPECT_EQ(journal.Count("zone TriggerExit Player"), 1);
  EXPECT_EQ(journal.lines.size(), 4u) << ::testing::PrintToString(journal.lines);
  EXPECT_LT(std::max(journal.IndexOf("car TriggerEnter Checkpoint"), journal.IndexOf("zone TriggerEnter Player")),
            std::min(journal.IndexOf("car TriggerExit Checkpoint"), journal.IndexOf("zone TriggerExit Player")));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerDriveTest,
    ::testing::Values(DriveCase{"DynamicCarStaticZone", BodyType::Dynamic, false, false, true},
                      DriveCase{"KinematicCarStaticZone", BodyType::Kinematic, false, false, true},
                      DriveCase{"DynamicCarKinematicZone", BodyType::Dynamic, true, false, true},
                      DriveCase{"KinematicCarKinematicZone", BodyType::Kinematic, true, false, true},
                      DriveCase{"KinematicTriggerCarSolidStaticZone", BodyType::Kinematic, false, true, true},
                      DriveCase{"FarKinematicCarStaticZone", BodyType::Kinematic, false, false, true, -100, 50},
                      DriveCase{"FarKinematicCarKinematicZone", BodyType::Kinematic, true, false, true, -100, 50},
                      DriveCase{"FastFarKinematicCarStaticZone", BodyType::Kinematic, false, false, true, -200, 100},
                      DriveCase{"StaticCarStaticZoneNeverReport", BodyType::Static, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ZoneShapeFollowsTheObjectsYawAndCenter) {
  struct Case {
    float yaw;
    Vec3 center;
    Vec3 probe;
    bool inside;
  };
  // A zone 4 long on its local x and thin on z; a yaw of 90 lays it along world z, and turns a
  // local +x offset to world -z (yaw is clockwise from above).
  const std::vector<Case> cases = {
      {0, {}, {1.5f, 0, 0}, true},   {0, {}, {0, 0, 1.5f}, false},       {90, {}, {0, 0, 1.5f}, true},
      {90, {}, {1.5f, 0, 0}, false}, {90, {1.5f, 0, 0}, {0, 0, -1.5f}, true}, {90, {1.5f, 0, 0}, {0, 0, 1.5f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "yaw " << c.yaw << " center.x " << c.center.x << " probe " << c.probe.x
                                      << "," << c.probe.z);
    journal.lines.clear();
    engine.CreateScene("S");
    auto& zone = Zone("zone", "Zone", {}, {4, 1, 0.5f});
    zone.transform.SetYaw(c.yaw);
    zone.GetComponent<BoxCollider>()->center = c.center;
    auto& probe = Mover("probe", "Probe", c.probe, {});
    Body(probe).SetConstraints(engine::kFreezeAll);
    probe.GetComponent<CircleCollider>()->radius = 0.1f;
    Frames(2);
    EXPECT_EQ(journal.Count("probe TriggerEnter Zone"), c.inside ? 1 : 0);
  }
}

TEST_F(PhysicsTest, StaticZoneMovedByGameCodeFollows) {
  auto& zone = Zone("zone", "Checkpoint", {20, 0, 0}, {2, 1, 2});
  auto& car = Mover("car", "Player", {0, 0, 0}, {});
  (void)car;
  Frames(5);
  EXPECT_THAT(journal.lines, ::testing::IsEmpty());
  zone.transform.SetPosition({0.5f, 0, 0});
  Frames(2);
  EXPECT_EQ(journal.Count("car TriggerEnter Checkpoint"), 1);
  zone.transform.SetPosition({-20, 0, 0});
  Frames(2);
  EXPECT_EQ(journal.Count("car TriggerExit Checkpoint"), 1);
}

struct ToggleCase {
  const char* name;
  std::function<void(GameObject& zone, GameObject& car, bool on)> toggle;
};

class TriggerToggleTest : public PhysicsTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(TriggerToggleTest, LeavingSilentlyThenComingBackEntersAgain) {
  auto& zone = Zone("zone", "Checkpoint", {0, 0, 0}, {4, 1, 4});
  auto& car = Mover("car", "Player", {0.5f, 0, 0}, {});
  Frames(3);
  ASSERT_EQ(journal.Count("car TriggerEnter Checkpoint"), 1);
  ASSERT_EQ(journal.Count("zone TriggerEnter Player"), 1);
  GetParam().toggle(zone, car, false);
  Frames(5);
  EXPECT_EQ(journal.CountContaining("Exit"), 0) << "switching off inside a zone sends no exit";
  GetParam().toggle(zone, car, true);
  Frames(3);
  EXPECT_EQ(journal.Count("car TriggerEnter Checkpoint"), 2);
  EXPECT_EQ(journal.Count("zone TriggerEnter Player"), 2);
  EXPECT_EQ(journal.CountContaining("Exit"), 0);
  EXPECT_EQ(journal.lines.size(), 4u) << ::testing::PrintToString(journal.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerToggleTest,
    ::testing::Values(ToggleCase{"ZoneObject", [](GameObject& z, GameObject&, bool on) { z.SetActive(on); }},
                      ToggleCase{"CarObject", [](GameObject&, GameObject& c, bool on) { c.SetActive(on); }},
                      ToggleCase{"ZoneCollider",
                                 [](GameObject& z, GameObject&, bool on) { z.GetComponent<BoxCollider>()->SetEnabled(on); }},
                      ToggleCase{"CarRigidbodyAndCollider",
                                 [](GameObject&, GameObject& c, bool on) {
                                   c.GetComponent<Rigidbody>()->SetEnabled(on);
                                   c.GetComponent<CircleCollider>()->SetEnabled(on);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RebuildingFixturesInsideAZoneKeepsTheOverlapGoing) {
  struct Case {
    const char* name;
    std::function<void(GameObject& zone, GameObject& car)> change;
    bool leaves;  // static against static does not count as overlapping
  };
  const std::vector<Case> cases = {
      {"car turns kinematic",
       [](GameObject&, GameObject& c) { c.GetComponent<Rigidbody>()->bodyType = BodyType::Kinematic; }, false},
      {"car turns static", [](GameObject&, GameObject& c) { c.GetComponent<Rigidbody>()->bodyType = BodyType::Static; },
       true},
      {"zone grows", [](GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->size = {5, 1, 5}; }, false},
      {"zone turns kinematic",
       [](GameObject& z, GameObject&) { z.AddComponent<Rigidbody>().bodyType = BodyType::Kinematic; }, false},
      {"car collider moves into the zone's middle",
       [](GameObject&, GameObject& c) { c.GetComponent<CircleCollider>()->center = {-0.5f, 0, 0}; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    journal.lines.clear();
    engine.CreateScene("S");
    auto& zone = Zone("zone", "Checkpoint", {0, 0, 0}, {4, 1, 4});
    auto& car = Mover("car", "Player", {0.5f, 0, 0}, {});
    Frames(3);
    c.change(zone, car);
    Frames(3);
    Body(car).bodyType = BodyType::Dynamic;
    Frames(3);
    // Back to dynamic at the end: only a collider that left comes in again.
    EXPECT_EQ(journal.Count("car TriggerEnter Checkpoint"), c.leaves ? 2 : 1) << ::testing::PrintToString(journal.lines);
    EXPECT_EQ(journal.Count("car TriggerExit Checkpoint"), c.leaves ? 1 : 0);
    EXPECT_EQ(journal.lines.size(), c.leaves ? 6u : 2u);
  }
}

TEST_F(PhysicsTest, SwitchingOffAndOnWithinOneFrameEntersAgain) {
  auto& zone = Zone("zone", "Checkpoint", {0, 0, 0}, {4, 1, 4});
  Mover("car", "Player", {0.5f, 0, 0}, {});
  Frames(3);
  zone.SetActive(false);
  zone.SetActive(true);
  Frames(3);
  EXPECT_EQ(journal.Count("car TriggerEnter Checkpoint"), 2);
  EXPECT_EQ(journal.CountContaining("Exit"), 0);
}

TEST_F(PhysicsTest, ChildColliderReportsToItselfAndToItsBodysObject) {
  Zone("zone", "Checkpoint", {6, 0, 0}, {1, 1, 1});
  GameObject* bumper = nullptr;
  auto& car = engine.Instantiate("car", [&](GameObject& o) {
    o.tag = "Player";
    o.AddComponent<Rigidbody>().SetVelocity({4, 0, 0});
    o.AddComponent<Recorder>(journal);
    bumper = &o.CreateChild("bumper");
    bumper->tag = "Bumper";
    bumper->transform.SetLocalPosition({1.5f, 0, 0});
    bumper->AddComponent<BoxCollider>().isTrigger = true;
    bumper->AddComponent<Recorder>(journal);
  });
  EXPECT_EQ(bumper->GetComponent<BoxCollider>()->attachedRigidbody(), car.GetComponent<Rigidbody>());
  // The bumper reaches the zone 1.5 ahead of the car's own position.
  RunSeconds(1);
  EXPECT_EQ(journal.Count("bumper TriggerEnter Checkpoint"), 1);
  EXPECT_EQ(journal.Count("car TriggerEnter Checkpoint"), 1);
  EXPECT_EQ(journal.Count("zone TriggerEnter Bumper"), 1);
  EXPECT_LT(car.transform.position().x, 4.5f);
  EXPECT_EQ(engine.physics().BodyCount(), 2) << "the bumper rides on the car's body";
}

// ---------------------------------------------------------------- collisions

TEST_F(PhysicsTest, PushingAgainstAWallEntersStaysEveryStepThenExits) {
  Zone("wall", "Wall", {3, 0, 0}, {1, 1, 6}, false);
  auto& car = Mover("car", "Player", {0, 0, 0}, {});
  auto& driver = car.AddComponent<Driver>();
  driver.velocity = {4, 0, 0};
  RunSeconds(1.5);
  driver.velocity = {-4, 0, 0};
  RunSeconds(1);

  for (const char* who : {"car", "wall"}) {
    SCOPED_TRACE(who);
    const std::string other = std::string(who) == "car" ? "Wall" : "Player";
    const std::string prefix = std::string(who) + " Collision";
    EXPECT_EQ(journal.Count(prefix + "Enter " + other), 1);
    EXPECT_EQ(journal.Count(prefix + "Exit " + other), 1);
    const int enterAt = journal.IndexOf(prefix + "Enter " + other);
    const int exitAt = journal.IndexOf(prefix + "Exit " + other);
    for (int i = 0; i < static_cast<int>(journal.lines.size()); ++i)
      if (journal.lines[static_cast<std::size_t>(i)] == prefix + "Stay " + other) {
        EXPECT_GT(i, enterAt);
        EXPECT_LT(i, exitAt);
      }
  }
  auto& carRecorder = *car.GetComponent<Recorder>();
  ASSERT_GT(carRecorder.stayFrames.size(), 30u);
  // One step per frame here: a stay on every step from the one after the enter to the one before the exit.
  EXPECT_EQ(carRecorder.stayFrames.front(), carRecorder.enterFrame + 1);
  EXPECT_EQ(carRecorder.stayFrames.back(), carRecorder.exitFrame - 1);
  for (std::size_t i = 1; i < carRecorder.stayFrames.size(); ++i)
    ASSERT_EQ(carRecorder.stayFrames[i], carRecorder.stayFrames[i - 1] + 1);
  // The car sees the wall, which has no body; the wall sees the car and its body.
  EXPECT_EQ(carRecorder.enter.gameObject, engine.Find("wall"));
  EXPECT_EQ(carRecorder.enter.rigidbody, nullptr);
  EXPECT_NEAR(carRecorder.enter.relativeVelocity.x, 4, 0.1);
  auto& wallRecorder = *engine.Find("wall")->GetComponent<Recorder>();
  EXPECT_EQ(wallRecorder.enter.gameObject, &car);
  EXPECT_EQ(wallRecorder.enter.rigidbody, car.GetComponent<Rigidbody>());
  EXPECT_EQ(wallRecorder.enter.collider, car.GetComponent<CircleCollider>());
  EXPECT_NEAR(wallRecorder.enter.relativeVelocity.x, -4, 0.1);
  EXPECT_LT(car.transform.position().x, 2.5f) << "the wall stopped the car";
}

struct LayerCase {
  const char* name;
  bool ignore;
};

class LayerTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerTest, HelicopterOverBuildingsStillReachesTheHelipad) {
  constexpr int kHelicopter = 8, kBuildings = 9, kPads = 10;
  if (GetParam().ignore) Physics::IgnoreLayerCollision(kHelicopter, kBuildings);
  Zone("tower", "Building", {0, 0, 0}, {2, 1, 4}, false, kBuildings);
  Zone("pad", "Helipad", {5, 0, 0}, {2, 1, 2}, true, kPads);
  auto& heli = Mover("heli", "Helicopter", {-4, 10, 0}, {}, BodyType::Dynamic, kHelicopter);
  heli.AddComponent<Driver>().velocity = {5, 0, 0};
  RunSeconds(2.5);
  if (GetParam().ignore) {
    EXPECT_GT(heli.transform.position().x, 7);
    EXPECT_EQ(journal.CountContaining("Collision"), 0);
    EXPECT_EQ(journal.Count("heli TriggerEnter Helipad"), 1);
    EXPECT_EQ(journal.Count("pad TriggerEnter Helicopter"), 1);
  } else {
    EXPECT_LT(heli.transform.position().x, -0.9f);
    EXPECT_EQ(journal.Count("heli CollisionEnter Building"), 1);
    EXPECT_EQ(journal.CountContaining("Trigger"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, LayerTest,
                         ::testing::Values(LayerCase{"Ignored", true}, LayerCase{"Colliding", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, IgnoringALayerPairWhileTouchingEndsTheContact) {
  Zone("tower", "Building", {0, 0, 0}, {2, 1, 4}, false, 9);
  auto& heli = Mover("heli", "Helicopter", {-3, 0, 0}, {}, BodyType::Dynamic, 8);
  heli.AddComponent<Driver>().velocity = {3, 0, 0};
  RunSeconds(1);
  ASSERT_EQ(journal.Count("heli CollisionEnter Building"), 1);
  Physics::IgnoreLayerCollision(8, 9);
  RunSeconds(2);
  EXPECT_EQ(journal.Count("heli CollisionExit Building"), 1);
  EXPECT_GT(heli.transform.position().x, 1.5f);
  // Moving the object to another layer works the same way, and so does undoing the table.
  Physics::IgnoreLayerCollision(8, 9, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 8));
}

TEST_F(PhysicsTest, LayerTableIsSymmetricAndRefusesUnknownLayers) {
  Physics::IgnoreLayerCollision(3, 12);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(12, 3));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 11));
  Physics::IgnoreLayerCollision(3, 16);
  EXPECT_TRUE(LogHas("IgnoreLayerCollision(3, 16)"));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 3));
}

// ---------------------------------------------------------------- callbacks that change the world

enum class Act { DestroyOther, DeactivateSelf, DestroySelf, DisableOwnCollider };

struct ActCase {
  const char* name;
  bool trigger;  // the zone is a trigger, else a solid wall
  bool onStay;   // act in OnCollisionStay rather than on enter
  Act act;
};

// Acts from the car's side, first among the car's components, and writes "ACT" when it does.
class Actor : public Component {
 public:
  Actor(Journal& j, ActCase c) : journal_(j), case_(c) {}
  void OnTriggerEnter(Collider& other) override { Do(other.gameObject()); }
  void OnCollisionEnter(Collision& c) override {
    if (!case_.onStay) Do(*c.gameObject);
  }
  void OnCollisionStay(Collision& c) override {
    if (case_.onStay) Do(*c.gameObject);
  }

 private:
  void Do(GameObject& other) {
    journal_.lines.push_back("ACT");
    switch (case_.act) {
      case Act::DestroyOther: engine::Engine::Current().Destroy(&other); break;
      case Act::DeactivateSelf: gameObject().SetActive(false); break;
      case Act::DestroySelf: engine::Engine::Current().Destroy(&gameObject()); break;
      case Act::DisableOwnCollider: gameObject().GetComponent<Collider>()->SetEnabled(false); break;
    }
  }
  Journal& journal_;
  ActCase case_;
};

class CallbackActTest : public PhysicsTest, public ::testing::WithParamInterface<ActCase> {};

TEST_P(CallbackActTest, NothingIsDeliveredAfterTheAct) {
  const ActCase& c = GetParam();
  Zone("zone", "Hazard", {2, 0, 0}, {1, 1, 4}, c.trigger);
  auto& car = engine.Instantiate("car", [&](GameObject& o) {
    o.tag = "Player";
    o.AddComponent<Actor>(journal, c);
    o.AddComponent<Rigidbody>();
    o.AddComponent<CircleCollider>();
    o.AddComponent<Recorder>(journal);
    o.AddComponent<Driver>().velocity = {3, 0, 0};
  });
  engine::Ref<GameObject> carRef = &car;
  Frames(1);
  const int bodiesBefore = engine.physics().BodyCount();
  RunSeconds(2);
  ASSERT_EQ(journal.Count("ACT"), 1) << ::testing::PrintToString(journal.lines);
  EXPECT_EQ(journal.lines.back(), "ACT") << "delivered after the act: " << ::testing::PrintToString(journal.lines);
  if (c.act == Act::DestroyOther) {
    EXPECT_EQ(engine.Find("zone"), nullptr);
    EXPECT_EQ(engine.physics().BodyCount(), bodiesBefore - 1) << "the destroyed zone's body is freed";
  }
  if (c.act == Act::DestroySelf) {
    EXPECT_FALSE(carRef);
    EXPECT_EQ(engine.physics().BodyCount(), bodiesBefore - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, CallbackActTest,
    ::testing::Values(ActCase{"TriggerDestroyOther", true, false, Act::DestroyOther},
                      ActCase{"TriggerDeactivateSelf", true, false, Act::DeactivateSelf},
                      ActCase{"TriggerDestroySelf", true, false, Act::DestroySelf},
                      ActCase{"TriggerDisableOwnCollider", true, false, Act::DisableOwnCollider},
                      ActCase{"CollisionDestroyOther", false, false, Act::DestroyOther},
                      ActCase{"CollisionDeactivateSelf", false, false, Act::DeactivateSelf},
                      ActCase{"StayDisableOwnCollider", false, true, Act::DisableOwnCollider},
                      ActCase{"StayDestroySelf", false, true, Act::DestroySelf}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- time and teardown

TEST_F(PhysicsTest, AtTimeScaleOneHundredthTheSameMotionTakesAHundredTimesTheFrames) {
  auto run = [&](float scale, int frames) {
    engine.CreateScene("S");
    engine::Time::SetTimeScale(scale);
    Zone("wall", "Wall", {3, 0, 0}, {1, 1, 6}, false);
    auto& car = Mover("car", "Player", {0, 0, 0.2f}, {6, 0, 1});
    Body(car).SetAngularVelocity(30);
    Frames(frames);
    return std::pair{car.transform.position(), car.transform.yaw()};
  };
  const auto [normal, normalYaw] = run(1, 40);
  const auto [slow, slowYaw] = run(0.01f, 4000);
  EXPECT_NEAR(slow.x, normal.x, 1e-4);
  EXPECT_NEAR(slow.z, normal.z, 1e-4);
  EXPECT_NEAR(slowYaw, normalYaw, 1e-3);
  const auto [early, earlyYaw] = run(0.01f, 40);
  (void)earlyYaw;
  EXPECT_LT(early.x, 0.11f) << "forty frames at a hundredth of the speed are less than one step";
}

TEST_F(PhysicsTest, BodiesOfDestroyedComponentsAreFreedInAnyOrder) {
  auto& parent = engine.Instantiate("car", [](GameObject& o) {
    o.AddComponent<Rigidbody>();
    o.AddComponent<BoxCollider>();
    o.CreateChild("door").AddComponent<BoxCollider>().center = {1, 0, 0};
  });
  Zone("zone", "Zone", {10, 0, 0}, {1, 1, 1});
  Frames(1);
  EXPECT_EQ(engine.physics().BodyCount(), 2);
  EXPECT_EQ(engine.physics().FixtureCount(), 3);
  // Without its rigidbody, the car's colliders stand on static bodies of their own.
  engine.Destroy(parent.GetComponent<Rigidbody>());
  Frames(2);
  EXPECT_EQ(engine.physics().BodyCount(), 3);
  EXPECT_EQ(engine.physics().FixtureCount(), 3);
  engine.Destroy(parent.FindChild("door"));
  engine.Destroy(&parent);
  Frames(2);  // gone at the end of the first frame, their bodies at the next step
  EXPECT_EQ(engine.physics().BodyCount(), 1);
  engine.CreateScene("empty");
  Frames(1);
  EXPECT_EQ(engine.physics().BodyCount(), 0);
  EXPECT_EQ(engine.physics().FixtureCount(), 0);
  EXPECT_EQ(engine.physics().ContactCount(), 0);
}

TEST_F(PhysicsTest, SceneTornDownWhileTouchingLeavesNothingBehind) {
  Zone("zone", "Zone", {0, 0, 0}, {4, 1, 4});
  Zone("wall", "Wall", {1, 0, 0}, {1, 1, 1}, false);
  Mover("car", "Player", {0, 0, 0}, {});
  Frames(3);
  EXPECT_GT(engine.physics().ContactCount(), 0);
  engine.CreateScene("next");
  Frames(1);
  EXPECT_EQ(engine.physics().BodyCount(), 0);
  EXPECT_EQ(engine.physics().ContactCount(), 0);
  EXPECT_EQ(journal.CountContaining("Exit"), 0);
}

}  // namespace

namespace {

// A box held to its heading and driven straight past a wall's corner that it clips by a little:
// square corners stop it dead on the wall's face; rounded ones let it slide round and on.
TEST_F(PhysicsTest, RoundedBoxCornersLetAGlancingBodySlidePast) {
  struct Case {
    float corner;
    bool passes;
  } cases[] = {{0, false}, {0.6f, true}};
  float apart = 0;  // each case well away from the others, which stay in the world
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "corner radius " << c.corner);
    apart += 100;
    engine.Instantiate("wall", [&](GameObject& o) {
      o.transform.SetPosition({apart, 0, 10});
      auto& box = o.AddComponent<BoxCollider>();
      box.size = {4, 1, 4};
      box.cornerRadius = c.corner;
    });
    GameObject& mover = engine.Instantiate("mover", [&](GameObject& o) {
      o.transform.SetPosition({apart + 2.7f, 0, 0});
      // Held to its heading, as a car's grip holds it: only the corners decide.
      o.AddComponent<Rigidbody>().SetConstraints(engine::kFreezeRotation);
      auto& box = o.AddComponent<BoxCollider>();
      box.size = {2, 1, 2};
      box.cornerRadius = c.corner;
      o.AddComponent<Driver>().velocity = {0, 0, 5};
    });
    RunSeconds(4);
    const Vec3 p = mover.transform.position();
    if (c.passes) {
      EXPECT_GT(p.z, 14) << "x " << p.x;
    } else {
      EXPECT_LT(p.z, 8) << "x " << p.x;
    }
  }
}

}  // namespace

namespace {

// Box2D's own step profile is never read, and its timer would ask the clock several times for
// every island of every step: the program's definitions keep it from reading the clock at all.
TEST_F(PhysicsTest, StepsTakeNoTimingsForBox2DsProfile) {
  for (int i = 0; i < 4; ++i) Mover("walker" + std::to_string(i), "Walker", {i * 5.0f, 0, 0}, {0, 0, 1}, BodyType::Kinematic);
  Mover("car", "Player", {0, 0, -10}, {1, 0, 0});
  Frames(10);
  const b2Profile& profile = engine.physics().box2d().GetProfile();
  EXPECT_EQ(profile.step, 0);
  EXPECT_EQ(profile.solve, 0);
  EXPECT_EQ(profile.solveVelocity, 0);
  EXPECT_EQ(engine.physics().BodyCount(), 5) << "the steps themselves ran";
}

}  // namespace
