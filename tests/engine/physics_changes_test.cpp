// Colliders and bodies changed by game code between steps (engine/physics): the fixture Box2D
// holds after the next step is the one a collider built with the new fields from the start would
// get, a collider left alone keeps its fixture, and the trigger callbacks keep their order.
#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::BodyType;
using engine::BoxCollider;
using engine::CircleCollider;
using engine::Collider;
using engine::Component;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::Vec3;
using rescue::testing::EngineTest;

// A density no collider is ever given: a fixture still carrying it has not been rebuilt (a new
// fixture starts from density 0, and a body's rebuilt fixture makes the body share out its mass
// over all of its fixtures again).
constexpr float kUntouched = 7.25f;

b2Fixture* FixtureOf(const Collider& c) { return static_cast<b2Fixture*>(c.fixture); }

// What Box2D holds for one fixture, in its body's frame.
struct FixtureState {
  bool sensor = false;
  float friction = 0, restitution = 0;
  std::uint16_t category = 0, mask = 0;
  int shapeType = -1;
  std::vector<float> geometry;  // polygon vertices, or a circle's centre and radius

  bool operator==(const FixtureState&) const = default;
};

void PrintTo(const FixtureState& s, std::ostream* os) {
  *os << "sensor " << s.sensor << " friction " << s.friction << " restitution " << s.restitution << " category "
      << s.category << " mask " << s.mask << " shape " << s.shapeType << " geometry";
  for (float g : s.geometry) *os << ' ' << g;
}

FixtureState StateOf(const b2Fixture* f) {
  FixtureState s;
  if (!f) return s;
  s.sensor = f->IsSensor();
  s.friction = f->GetFriction();
  s.restitution = f->GetRestitution();
  s.category = f->GetFilterData().categoryBits;
  s.mask = f->GetFilterData().maskBits;
  s.shapeType = f->GetType();
  if (f->GetType() == b2Shape::e_polygon) {
    const auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
    for (int i = 0; i < p->m_count; ++i) {
      s.geometry.push_back(p->m_vertices[i].x);
      s.geometry.push_back(p->m_vertices[i].y);
    }
  } else if (f->GetType() == b2Shape::e_circle) {
    const auto* c = static_cast<const b2CircleShape*>(f->GetShape());
    s.geometry = {c->m_p.x, c->m_p.y, c->m_radius};
  }
  return s;
}

enum class Shape { Box, Circle };
enum class Holder { Static, Body };

struct Variant {
  Shape shape;
  bool trigger;
  Holder holder;
};

std::string NameOf(const Variant& v) {
  return std::string(v.shape == Shape::Box ? "box" : "circle") + (v.trigger ? " trigger" : " solid") +
         (v.holder == Holder::Static ? " static" : " on a body");
}

class ColliderChangeTest : public EngineTest {
 protected:
  ColliderChangeTest() { Physics::ResetLayerCollisions(); }
  ~ColliderChangeTest() override { Physics::ResetLayerCollisions(); }

  // The collider sits on a child object, so that changes to the parent's scale reach it.
  GameObject& Make(const std::string& name, const Variant& v, Vec3 pos) {
    return engine.Instantiate(name, [&](GameObject& o) {
      o.layer = 2;
      o.transform.SetPosition(pos);
      if (v.holder == Holder::Body) o.AddComponent<Rigidbody>().bodyType = BodyType::Kinematic;
      GameObject& part = o.CreateChild("part");
      part.layer = 2;
      Collider* c;
      if (v.shape == Shape::Box) {
        auto& box = part.AddComponent<BoxCollider>();
        box.size = {2, 1, 1};
        c = &box;
      } else {
        c = &part.AddComponent<CircleCollider>();
      }
      c->isTrigger = v.trigger;
      c->friction = 0.4f;
      c->bounciness = 0.1f;
    });
  }

  static Collider& ColliderIn(GameObject& o) { return *o.Child(0)->GetComponent<Collider>(); }
};

struct ChangeCase {
  const char* name;
  std::function<void(GameObject& root, Collider& c)> change;
  bool rebuilt;
  bool boxOnly = false;
  bool circleOnly = false;
  bool staticBodyMoves = false;  // on its own static body the change moves the body instead
};

BoxCollider& AsBox(Collider& c) { return static_cast<BoxCollider&>(c); }
CircleCollider& AsCircle(Collider& c) { return static_cast<CircleCollider&>(c); }

TEST_F(ColliderChangeTest, FixtureAfterAChangeIsTheOneBuiltFromTheNewFieldsAndOnlyChangesRebuild) {
  const std::vector<ChangeCase> cases = {
      {"nothing", [](GameObject&, Collider&) {}, false},
      {"size", [](GameObject&, Collider& c) { AsBox(c).size = {3, 1, 0.5f}; }, true, true},
      {"size height only", [](GameObject&, Collider& c) { AsBox(c).size.y = 7; }, false, true},
      {"corner radius", [](GameObject&, Collider& c) { AsBox(c).cornerRadius = 0.2f; }, true, true},
      {"radius", [](GameObject&, Collider& c) { AsCircle(c).radius = 1.5f; }, true, false, true},
      {"centre", [](GameObject&, Collider& c) { c.center = {0.5f, 0, -0.25f}; }, true},
      {"centre to minus zero", [](GameObject&, Collider& c) { c.center = {-0.0f, 0, -0.0f}; }, false},
      {"trigger flag", [](GameObject&, Collider& c) { c.isTrigger = !c.isTrigger; }, true},
      {"friction", [](GameObject&, Collider& c) { c.friction = 0.9f; }, false},
      {"negative friction", [](GameObject&, Collider& c) { c.friction = -1; }, false},
      {"bounciness", [](GameObject&, Collider& c) { c.bounciness = 0.75f; }, false},
      {"layer", [](GameObject&, Collider& c) { c.gameObject().layer = 5; }, false},
      {"layer outside the table", [](GameObject&, Collider& c) { c.gameObject().layer = 40; }, false},
      {"layer table", [](GameObject&, Collider&) { Physics::IgnoreLayerCollision(2, 6); }, false},
      {"object scale", [](GameObject&, Collider& c) { c.gameObject().transform.SetLocalScale({2, 1, 3}); }, true},
      {"parent scale", [](GameObject& root, Collider&) { root.transform.SetLocalScale({0.5f, 1, 0.5f}); }, true},
      {"offset in the parent",
       [](GameObject&, Collider& c) { c.gameObject().transform.SetLocalPosition({1, 0, 0}); }, true, false, false,
       true},
      {"size twice",
       [](GameObject&, Collider& c) {
         AsBox(c).size = {5, 1, 5};
         AsBox(c).size = {1, 1, 4};
       },
       true, true},
      {"size and back",
       [](GameObject&, Collider& c) {
         AsBox(c).size = {5, 1, 5};
         AsBox(c).size = {2, 1, 1};
       },
       false, true},
      {"radius and back",
       [](GameObject&, Collider& c) {
         AsCircle(c).radius = 4;
         AsCircle(c).radius = 0.5f;
       },
       false, false, true},
      {"trigger flag and back",
       [](GameObject&, Collider& c) {
         c.isTrigger = !c.isTrigger;
         c.isTrigger = !c.isTrigger;
       },
       false},
      {"friction twice",
       [](GameObject&, Collider& c) {
         c.friction = 0.8f;
         c.friction = 0.3f;
       },
       false},
      {"layer and back",
       [](GameObject&, Collider& c) {
         c.gameObject().layer = 7;
         c.gameObject().layer = 2;
       },
       false},
      {"disabled and enabled", [](GameObject&, Collider& c) {
         c.SetEnabled(false);
         c.SetEnabled(true);
       },
       true},
      {"disabled, centre and layer changed, enabled",
       [](GameObject&, Collider& c) {
         c.SetEnabled(false);
         c.center = {0, 0, 1};
         c.gameObject().layer = 3;
         c.SetEnabled(true);
       },
       true},
      {"object deactivated and activated", [](GameObject& root, Collider&) {
         root.SetActive(false);
         root.SetActive(true);
       },
       true},
  };
  const std::vector<Variant> variants = {
      {Shape::Box, true, Holder::Static},     {Shape::Box, false, Holder::Static},
      {Shape::Box, true, Holder::Body},       {Shape::Box, false, Holder::Body},
      {Shape::Circle, true, Holder::Static},  {Shape::Circle, false, Holder::Static},
      {Shape::Circle, true, Holder::Body},    {Shape::Circle, false, Holder::Body},
  };
  for (const auto& v : variants) {
    for (const auto& c : cases) {
      if ((c.boxOnly && v.shape != Shape::Box) || (c.circleOnly && v.shape != Shape::Circle)) continue;
      SCOPED_TRACE(NameOf(v) + ": " + c.name);
      engine.CreateScene("S");
      Physics::ResetLayerCollisions();
      GameObject& changed = Make("changed", v, {0, 0, 0});
      GameObject& bystander = Make("bystander", v, {0, 0, 30});
      Frames(2);
      ASSERT_NE(FixtureOf(ColliderIn(changed)), nullptr);
      FixtureOf(ColliderIn(changed))->SetDensity(kUntouched);
      FixtureOf(ColliderIn(bystander))->SetDensity(kUntouched);

      c.change(changed, ColliderIn(changed));
      Frames(1);
      // The plain way: a collider that had the new fields from the start.
      GameObject& fresh = Make("fresh", v, {0, 0, -30});
      c.change(fresh, ColliderIn(fresh));
      Frames(1);

      const b2Fixture* f = FixtureOf(ColliderIn(changed));
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(StateOf(f), StateOf(FixtureOf(ColliderIn(fresh))));
      const bool rebuilt = c.rebuilt && !(c.staticBodyMoves && v.holder == Holder::Static);
      EXPECT_EQ(f->GetDensity() != kUntouched, rebuilt) << "density " << f->GetDensity();
      EXPECT_EQ(FixtureOf(ColliderIn(bystander))->GetDensity(), kUntouched) << "a collider left alone was rebuilt";
      // A second step with nothing changed leaves everything as it is.
      FixtureOf(ColliderIn(changed))->SetDensity(kUntouched);
      Frames(1);
      EXPECT_EQ(FixtureOf(ColliderIn(changed))->GetDensity(), kUntouched);
    }
  }
}

// ---------------------------------------------------------------- bodies

// What Box2D holds for one body's settings.
struct BodyState {
  int type = -1;
  float linearDamping = 0, angularDamping = 0, mass = 0;
  bool fixedRotation = false;
  bool operator==(const BodyState&) const = default;
};

void PrintTo(const BodyState& s, std::ostream* os) {
  *os << "type " << s.type << " damping " << s.linearDamping << "/" << s.angularDamping << " mass " << s.mass
      << " fixed rotation " << s.fixedRotation;
}

BodyState StateOf(const Rigidbody& rb) {
  const auto* b = static_cast<const b2Body*>(rb.body);
  if (!b) return {};
  return {b->GetType(), b->GetLinearDamping(), b->GetAngularDamping(), b->GetMass(), b->IsFixedRotation()};
}

class BodyChangeTest : public EngineTest {
 protected:
  Rigidbody& Make(const std::string& name, Vec3 pos) {
    Rigidbody* rb = nullptr;
    engine.Instantiate(name, [&](GameObject& o) {
      o.transform.SetPosition(pos);
      rb = &o.AddComponent<Rigidbody>();
      rb->mass = 2;
      rb->drag = 0.5f;
      o.AddComponent<CircleCollider>();
    });
    return *rb;
  }
};

TEST_F(BodyChangeTest, SettingsChangedBetweenStepsReachTheBodyAsIfItWereBuiltWithThem) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody&)> change;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Rigidbody&) {}},
      {"kinematic", [](Rigidbody& rb) { rb.bodyType = BodyType::Kinematic; }},
      {"static", [](Rigidbody& rb) { rb.bodyType = BodyType::Static; }},
      {"drag", [](Rigidbody& rb) { rb.drag = 3; }},
      {"negative drag", [](Rigidbody& rb) { rb.drag = -3; }},
      {"angular drag", [](Rigidbody& rb) { rb.angularDrag = 2; }},
      {"mass", [](Rigidbody& rb) { rb.mass = 9; }},
      {"frozen yaw", [](Rigidbody& rb) { rb.SetConstraints(engine::kFreezeRotationY); }},
      {"mass and back",
       [](Rigidbody& rb) {
         rb.mass = 9;
         rb.mass = 2;
       }},
      {"drag twice",
       [](Rigidbody& rb) {
         rb.drag = 1;
         rb.drag = 4;
       }},
      {"kinematic, drag and mass at once",
       [](Rigidbody& rb) {
         rb.bodyType = BodyType::Kinematic;
         rb.drag = 1;
         rb.mass = 5;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.CreateScene("S");
    Rigidbody& changed = Make("changed", {0, 0, 0});
    Frames(2);
    c.change(changed);
    Frames(1);
    Rigidbody& fresh = Make("fresh", {0, 0, 30});
    c.change(fresh);
    Frames(1);
    EXPECT_EQ(StateOf(changed), StateOf(fresh));
    EXPECT_NE(StateOf(changed).type, -1);
  }
}

// Requests wait on the component until the world's next step can hand them to a body: each one
// arrives, also when an earlier one has just been handed over.
TEST_F(BodyChangeTest, RequestsWaitingForTheNextStepArriveEveryTime) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody&)> request;
    std::function<void(const Rigidbody&)> check;
  };
  const std::vector<Case> cases = {
      {"velocity", [](Rigidbody& rb) { rb.SetVelocity({3, 0, -1}); },
       [](const Rigidbody& rb) {
         EXPECT_FLOAT_EQ(rb.velocity().x, 3);
         EXPECT_FLOAT_EQ(rb.velocity().z, -1);
       }},
      {"angular velocity", [](Rigidbody& rb) { rb.SetAngularVelocity(90); },
       [](const Rigidbody& rb) { EXPECT_NEAR(rb.angularVelocity(), 90, 1e-3); }},
      {"force", [](Rigidbody& rb) { rb.AddForce({120, 0, 0}); },
       [](const Rigidbody& rb) { EXPECT_NEAR(rb.velocity().x, 120.0f / 2 / 60, 1e-4); }},
      {"force that adds up to nothing",
       [](Rigidbody& rb) {
         rb.AddForce({120, 0, 0});
         rb.AddForce({-120, 0, 0});
       },
       [](const Rigidbody& rb) { EXPECT_EQ(rb.velocity().x, 0); }},
      {"torque", [](Rigidbody& rb) { rb.AddTorque(5); },
       [](const Rigidbody& rb) { EXPECT_GT(rb.angularVelocity(), 0); }},
      {"move", [](Rigidbody& rb) { rb.MovePosition({4, 0, 2}); },
       [](const Rigidbody& rb) {
         EXPECT_FLOAT_EQ(rb.transform().position().x, 4);
         EXPECT_FLOAT_EQ(rb.transform().position().z, 2);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (BodyType type : {BodyType::Dynamic, BodyType::Kinematic}) {
      if (type == BodyType::Kinematic && (std::string(c.name) == "force" || std::string(c.name) == "torque")) continue;
      SCOPED_TRACE(type == BodyType::Dynamic ? "dynamic" : "kinematic");
      engine.CreateScene("S");
      Rigidbody& rb = Make("car", {0, 0, 0});
      rb.bodyType = type;
      rb.drag = 0;
      rb.angularDrag = 0;
      // Before the body exists.
      c.request(rb);
      Frames(1);
      ASSERT_NE(rb.body, nullptr);
      c.check(rb);
      // While there is no body again: disabled for a step, asked, enabled.
      rb.SetEnabled(false);
      Frames(1);
      ASSERT_EQ(rb.body, nullptr);
      rb.transform().SetPosition({0, 0, 0});
      c.request(rb);
      rb.SetEnabled(true);
      Frames(1);
      c.check(rb);
      // Moves wait for the step even while the body exists; two in a row both arrive.
      rb.SetVelocity({});
      rb.MovePosition({-2, 0, 1});
      Frames(1);
      EXPECT_FLOAT_EQ(rb.transform().position().x, -2);
      rb.MovePosition({-3, 0, 1});
      Frames(1);
      EXPECT_FLOAT_EQ(rb.transform().position().x, -3);
    }
  }
}

// ---------------------------------------------------------------- trigger callbacks in order

struct Journal {
  std::vector<std::string> lines;
};

class Recorder : public Component {
 public:
  explicit Recorder(Journal& journal) : journal_(journal) {}
  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(engine::Collision& c) override { Note("CollisionEnter", *c.collider); }
  void OnCollisionExit(engine::Collision& c) override { Note("CollisionExit", *c.collider); }

 private:
  void Note(const char* what, const Collider& other) {
    journal_.lines.push_back(gameObject().name + " " + what + " " + other.gameObject().name);
  }
  Journal& journal_;
};

class TriggerOrderTest : public EngineTest {
 protected:
  TriggerOrderTest() { Physics::ResetLayerCollisions(); }
  ~TriggerOrderTest() override { Physics::ResetLayerCollisions(); }

  BoxCollider& Zone(const std::string& name, Vec3 pos) {
    BoxCollider* box = nullptr;
    engine.Instantiate(name, [&](GameObject& o) {
      o.transform.SetPosition(pos);
      box = &o.AddComponent<BoxCollider>();
      box->size = {2, 1, 2};
      box->isTrigger = true;
      o.AddComponent<Recorder>(journal);
    });
    return *box;
  }

  GameObject& Car(const std::string& name, Vec3 pos, BodyType type) {
    return engine.Instantiate(name, [&](GameObject& o) {
      o.transform.SetPosition(pos);
      auto& rb = o.AddComponent<Rigidbody>();
      rb.bodyType = type;
      rb.SetConstraints(engine::kFreezeAll);
      o.AddComponent<CircleCollider>().radius = 0.5f;
      o.AddComponent<Recorder>(journal);
    });
  }

  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(journal.lines);
    return out;
  }

  Journal journal;
};

// Zones change under a parked car one field at a time; each step brings the callbacks the new
// fields make of the overlap, in the order they have always come: Box2D's own order for a
// dynamic car (zone side first), the overlap pass's for a kinematic one (car side first).
TEST_F(TriggerOrderTest, ZonesChangedUnderAParkedCarEnterAndExitInOrder) {
  using ::testing::IsEmpty;
  for (BodyType type : {BodyType::Dynamic, BodyType::Kinematic}) {
    const bool kinematic = type == BodyType::Kinematic;
    SCOPED_TRACE(kinematic ? "kinematic car" : "dynamic car");
    // One meeting as both sides hear it.
    auto both = [&](const std::string& zone, const std::string& what) {
      std::vector<std::string> lines = {zone + " " + what + " car", "car " + what + " " + zone};
      if (kinematic) std::swap(lines[0], lines[1]);
      return lines;
    };
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
      a.insert(a.end(), b.begin(), b.end());
      return a;
    };
    engine.CreateScene("S");
    Physics::ResetLayerCollisions();
    BoxCollider& near = Zone("near", {3, 0, 0});
    BoxCollider& far = Zone("far", {-3, 0, 0});
    Car("car", {0, 0, 0}, type);
    Frames(2);
    EXPECT_THAT(Take(), IsEmpty());

    // Both zones grow over the car in the same step.
    near.size = {5, 1, 2};
    far.size = {5, 1, 2};
    Frames(1);
    EXPECT_EQ(Take(), kinematic ? join(both("near", "TriggerEnter"), both("far", "TriggerEnter"))
                                : join(both("far", "TriggerEnter"), both("near", "TriggerEnter")));

    // Growing further, moving the shape inside, or changing friction keeps the overlap going.
    near.size = {7, 1, 3};
    far.friction = 0.9f;
    far.center = {0.5f, 0, 0};
    Frames(2);
    EXPECT_THAT(Take(), IsEmpty());

    // A layer the car's layer ignores: the zone leaves with an exit.
    Physics::IgnoreLayerCollision(0, 4);
    far.gameObject().layer = 4;
    Frames(2);
    EXPECT_EQ(Take(), both("far", "TriggerExit"));

    // Back on a layer that collides, and the near zone shrinking away in the same step.
    far.gameObject().layer = 0;
    near.size = {2, 1, 2};
    Frames(2);
    EXPECT_EQ(Take(), join(both("far", "TriggerEnter"), both("near", "TriggerExit")));

    // Changed and changed back within one step: nothing happened.
    far.size = {0.1f, 1, 0.1f};
    far.size = {5, 1, 2};
    far.gameObject().layer = 4;
    far.gameObject().layer = 0;
    Frames(2);
    EXPECT_THAT(Take(), IsEmpty());

    // The near zone grows back while disabled: enabling it where it overlaps is a fresh enter.
    near.SetEnabled(false);
    near.size = {5, 1, 2};
    Frames(1);
    near.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Take(), both("near", "TriggerEnter"));
  }
}

// A kinematic car only meets triggers on static and kinematic bodies through the world's own
// overlap pass, which keeps a list of those triggers: every change that adds a trigger to it or
// takes one out must reach the pass.
TEST_F(TriggerOrderTest, KinematicCarMeetsTriggersThatAppearOrChangeAfterItStarted) {
  using ::testing::IsEmpty;
  struct Case {
    const char* name;
    std::function<void(GameObject& block)> change;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a solid block turns trigger", [](GameObject& b) { b.GetComponent<BoxCollider>()->isTrigger = true; },
       {"car TriggerEnter block", "block TriggerEnter car"}},
      {"a trigger zone is made", [](GameObject& b) {
         auto& zone = b.AddComponent<BoxCollider>();
         zone.size = {1, 1, 1};
         zone.isTrigger = true;
       },
       {"car TriggerEnter block", "block TriggerEnter car"}},
      {"the block gets a kinematic body and turns trigger",
       [](GameObject& b) {
         b.AddComponent<Rigidbody>().bodyType = BodyType::Kinematic;
         b.GetComponent<BoxCollider>()->isTrigger = true;
       },
       {"car TriggerEnter block", "block TriggerEnter car"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.CreateScene("S");
    GameObject& block = engine.Instantiate("block", [&](GameObject& o) {
      o.transform.SetPosition({0.5f, 0, 0});
      o.AddComponent<BoxCollider>().size = {2, 1, 2};
      o.AddComponent<Recorder>(journal);
    });
    Car("car", {0, 0, 0}, BodyType::Kinematic);
    Frames(2);
    EXPECT_THAT(Take(), IsEmpty()) << "a kinematic body does not collide with a static solid";
    c.change(block);
    Frames(2);
    EXPECT_EQ(Take(), c.expected);
  }
}

// A trigger that stops being one, or goes, leaves the overlap pass's list with nothing left
// pointing at its fixture.
TEST_F(TriggerOrderTest, KinematicCarForgetsTriggersThatGoOrTurnSolid) {
  using ::testing::IsEmpty;
  struct Case {
    const char* name;
    std::function<void(BoxCollider& zone)> change;
  };
  const std::vector<Case> cases = {
      {"turns solid", [](BoxCollider& z) { z.isTrigger = false; }},
      {"is destroyed", [](BoxCollider& z) { engine::Engine::Current().Destroy(&z.gameObject()); }},
      {"is disabled", [](BoxCollider& z) { z.SetEnabled(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.CreateScene("S");
    BoxCollider& zone = Zone("zone", {8, 0, 0});
    zone.gameObject().AddComponent<Rigidbody>().bodyType = BodyType::Kinematic;
    GameObject& car = Car("car", {0, 0, 0}, BodyType::Kinematic);
    Frames(2);
    c.change(zone);
    Frames(1);
    // The car then drives to where the zone was; nothing is met there.
    car.transform.SetPosition({8, 0, 0});
    Frames(2);
    EXPECT_THAT(Take(), IsEmpty());
  }
}

}  // namespace
