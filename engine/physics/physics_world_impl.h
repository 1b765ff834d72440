#pragma once
// Internal to engine/physics: the state behind PhysicsWorld.
//
// Components live in slots that never move (freed slots are reused), so Box2D user data names
// them by index. Every slot holds a Ref to its component: a destroyed component is noticed, never
// touched. Contacts are tracked per pair of collider slots, which lets a pair survive its fixtures
// being rebuilt (a collider moving to another body) without a spurious exit and enter.
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace engine {

struct BodySlot {
  Ref<Rigidbody> rigidbody;
  b2Body* body = nullptr;
  b2Joint* joint = nullptr;  // holds frozen position axes of a dynamic body
  bool inUse = false;
  bool registered = false;  // enabled now
  bool rebuild = false;     // disabled and enabled again since the last step: start afresh
  std::uint64_t syncedVersion = 0;  // its transform's chainStamp() after our last read or write
  b2Vec2 lastPosition{0, 0};        // the pose last written to (or read from) the transform
  float lastAngle = 0;
  // What was last applied to Box2D, to notice game code changing the fields.
  BodyType type = BodyType::Dynamic;
  float mass = 0, drag = 0, angularDrag = 0;
  std::uint32_t constraints = 0;
  bool massDirty = false;
  bool jointDirty = false;
  // A kinematic MovePosition runs as a velocity for one step.
  bool moving = false;
  b2Vec2 moveTarget{0, 0};
  b2Vec2 velocityBeforeMove{0, 0};
  // Its pose and whether it stood still when the last step began (resting_bodies.cpp).
  bool seenAtRestPass = false;
  bool stoodStill = false;
  b2Vec2 passPosition{0, 0};
  float passAngle = 0;
  // The radius round its origin that holds its fixtures, as of the world's layoutGeneration, and
  // while far, the step before which nothing can come near it if that generation stays
  // (far_bodies.cpp).
  std::uint64_t boundGeneration = 0;
  float boundRadius = 0;
  std::uint64_t quietUntil = 0;
};

enum class ShapeKind : std::uint8_t { Box, Circle, Unsupported };

// A collider's own fields that its fixture is built from, with its object's layer and the layer
// table's generation, bit for bit. Two equal readings mean none of them changed in between; a
// difference (even one that compares equal as floats, like -0 and 0) sends the collider through
// the full comparison against what its fixture was built from.
struct ColliderReading {
  std::array<std::uint32_t, 10> words{};
  std::uint64_t layerGeneration = 0;
};

struct ColliderSlot {
  Ref<Collider> collider;
  b2Fixture* fixture = nullptr;
  b2Body* ownBody = nullptr;  // the static body of a collider without a rigidbody
  int bodySlot = -1;          // the rigidbody slot it is attached to, or -1
  const GameObject* bodyObject = nullptr;  // that rigidbody's object, while attached
  std::uint32_t serial = 0;   // changes whenever the slot is given to another collider
  bool inUse = false;
  bool registered = false;
  bool rebuild = false;
  ShapeKind kind = ShapeKind::Box;
  // Own body: the chainStamp() of its transform. Attached to another object's body: the versions of
  // the objects between the two, so that moving the collider inside the body is noticed.
  std::uint64_t syncedVersion = 0;
  // What the fixture was built from.
  bool isTrigger = false;
  Vec3 center{};
  Vec3 size{};
  float radius = 0;  // a circle's radius, or a box's corner radius
  float scaleX = 1, scaleZ = 1;
  // Its object's chainStamp() when scaleX and scaleZ were last known to hold: while it stays, no
  // scale up the chain has changed.
  std::uint64_t scaleStamp = 0;
  int layer = 0;
  float friction = 0, bounciness = 0;
  std::uint64_t filterGeneration = 0;
  // The collider's fields when its fixture was last brought up to date with them; meaningful
  // while the fixture exists.
  ColliderReading reading;
  std::vector<std::uint32_t> pairs;  // ids of the contact pairs it is part of
};

struct ContactPair {
  std::uint32_t a = 0, b = 0;  // collider slots
  bool inUse = false;
  bool trigger = false;
  bool suspended = false;  // its Box2D contact went away with a rebuilt fixture; may resume
  bool manual = false;     // found by our own overlap pass, not by Box2D
  std::uint64_t beganStep = 0;
  std::uint64_t seenStep = 0;
};

enum class ContactEventKind : std::uint8_t { Enter, Stay, Exit };

struct ContactEvent {
  ContactEventKind kind;
  bool trigger;
  std::uint32_t a, b;
  std::uint32_t serialA, serialB;
  Vec3 velocityAMinusB;
};

class PhysicsWorldImpl : public b2ContactListener {
 public:
  explicit PhysicsWorldImpl(PhysicsWorld& owner);
  ~PhysicsWorldImpl() override;

  void Step(float dt);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  void Add(Collider& c);
  void Remove(Collider& c);

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  int FixtureCount() const;

  PhysicsWorld& owner;
  b2World world{b2Vec2(0, 0)};
  b2Body* ground = nullptr;  // anchors the joints of frozen axes
  std::vector<BodySlot> bodies;
  std::vector<std::uint32_t> freeBodies;
  std::vector<ColliderSlot> colliders;
  std::vector<std::uint32_t> freeColliders;
  std::vector<ContactPair> pairs;
  std::vector<std::uint32_t> freePairs;
  std::vector<ContactEvent> events;
  std::vector<b2Fixture*> stillSensors;  // triggers on static and kinematic bodies
  // A fixture was made or destroyed, or a body changed type, since stillSensors was gathered.
  bool stillSensorsDirty = true;
  // Moves whenever a fixture is made or destroyed, a body changes type, or a body or a static
  // collider is placed by game code rather than moved by a step.
  std::uint64_t layoutGeneration = 1;
  std::vector<b2AABB> dynamicBoxes;          // where dynamic bodies' tree boxes may reach, this step
  std::vector<b2Body*> settledKinematics;    // kinematic bodies that may sleep, if out of that reach
  // Dynamic and still trigger fixtures' boxes, each with how far it can reach this step.
  struct Reach {
    b2AABB box;
    float grow;
    bool dynamic;
  };
  std::vector<Reach> reach;
  std::uint64_t layoutAtLastPass = 0;  // layoutGeneration when far bodies were last looked at
  int pairCount = 0;
  int suspendedCount = 0;
  int manualCount = 0;
  int kinematicCount = 0;
  std::uint64_t stepIndex = 0;
  bool inStep = false;
  bool attachDirty = false;

 private:
  // body_sync.cpp
  void SyncBodies();
  void CreateBody(std::uint32_t i, Rigidbody& rb);
  void DestroyBody(std::uint32_t i);
  void ApplyBodySettings(std::uint32_t i, Rigidbody& rb);
  void PrepareBodies(float dt);
  void ApplyMass(BodySlot& s, Rigidbody& rb);
  void RebuildJoint(BodySlot& s, Rigidbody& rb);
  void PushPose(BodySlot& s, Rigidbody& rb);
  void ReadBackBodies();

  // Puts a body at a pose by hand rather than by a step, which the far bodies' pass must notice.
  void PlaceBody(b2Body& b, b2Vec2 position, float angle) {
    b.SetTransform(position, angle);
    ++layoutGeneration;
  }

  // resting_bodies.cpp
  void GatherDynamicBoxes();
  void RestStillKinematics();

  // far_bodies.cpp
  void GatherReach();
  void LeaveOutFarKinematics(float h);
  bool PlaceFarKinematics(float h);
  void MoveFarKinematics(float h);

  // collider_sync.cpp
  void SyncColliders();
  int ResolveBody(const Collider& c) const;
  void CreateFixture(std::uint32_t i, Collider& c, int bodySlot);
  void DestroyFixture(std::uint32_t i);
  bool ShapeChanged(const ColliderSlot& s, const Collider& c) const;
  bool ScaleChanged(const ColliderSlot& s, const Collider& c) const;
  void UpdateFixtureSettings(ColliderSlot& s, const Collider& c);

  // contact_tracking.cpp
  int FindPair(std::uint32_t a, std::uint32_t b) const;
  std::uint32_t AddPair(std::uint32_t a, std::uint32_t b, bool trigger, bool manual);
  void RemovePair(std::uint32_t id);
  void DropPairs(std::uint32_t collider);
  void PushEvent(ContactEventKind kind, const ContactPair& p);
  b2Vec2 VelocityOf(std::uint32_t collider) const;
  void TrackKinematicSensors();
  void CollectStillSensors();
  // Whether `box` overlaps (or nearly) the box of a trigger on a static or kinematic body.
  bool NearStillSensor(const b2AABB& box) const;
  void SeeManualPair(std::uint32_t a, std::uint32_t b);
  void CloseSuspendedPairs();
  void CollectStays();

  // contact_delivery.cpp
  void Deliver();
  Collider* LiveCollider(std::uint32_t slot, std::uint32_t serial) const;
  void DeliverSide(const ContactEvent& e, std::uint32_t self, std::uint32_t selfSerial, std::uint32_t other,
                   std::uint32_t otherSerial, Vec3 velocity);

  friend class KinematicSensorQuery;
};

// ---- conversions between the ground plane and Box2D ----
inline b2Vec2 ToB2(Vec3 v) { return {v.x, v.z}; }
inline float YawToAngle(float yawDegrees) { return -yawDegrees * kDegToRad; }
inline float AngleToYaw(float radians) { return -radians * kRadToDeg; }
inline bool StandsStill(const b2Body& b) {
  const b2Vec2 v = b.GetLinearVelocity();
  return v.x == 0 && v.y == 0 && b.GetAngularVelocity() == 0;
}
inline bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Sum of the transform versions of `o` and its ancestors up to, not including, `stop` (the
// object of the body it is attached to): it changes whenever any of those transforms does, since
// versions only grow. (A whole chain is read from Transform::chainStamp, without the walk.)
inline std::uint64_t ChainVersion(const GameObject& o, const GameObject* stop) {
  std::uint64_t v = 0;
  for (const GameObject* p = &o; p && p != stop; p = p->parent()) v += p->transform.version();
  return v;
}

// Layer table (layer_table.cpp).
namespace physics_detail {
std::uint16_t LayerMask(int layer);
std::uint64_t LayerTableGeneration();
}  // namespace physics_detail

}  // namespace engine
