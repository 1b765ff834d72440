// World values of transforms kept between reads: after every kind of change that reaches a chain,
// what they read must be, bit for bit, what a plain walk up the chain computes from the locals.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using rescue::testing::EngineTest;

// The rotation written out with the library's cosine and sine, as transforms have always turned.
Vec3 TurnedByYaw(Vec3 v, float degrees) {
  // A positive yaw turns +z towards +x: at 90 degrees {0, 0, 1} gives x = s = 1 and z = c, next to
  // 0. Results are compared bit for bit, so the order of the operations here counts as much as the
  // formula does.
  const float r = degrees * engine::kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// The recursion reaches the root first and adds on the way back, so the sum is grouped as (root +
// child) + grandchild. Float addition is not associative, and another grouping could differ in the
// last bit and fail SameBits. Nothing is wrapped to a range of 360 degrees.
Vec3 WalkedEuler(const GameObject& o) {
  const GameObject* p = o.parent();
  return p ? WalkedEuler(*p) + o.transform.localEulerAngles() : o.transform.localEulerAngles();
}

// An offset is scaled by its direct parent's local scale alone and turned by the yaw summed down
// to that parent. The mount of MakeBlock lies at {0.3 * 1.5, 1.1 * 1, 2.2 * 0.75} = {0.45, 1.1,
// 1.65}, turned by 37.3 degrees and added to the car's position. The turret below it uses the
// mount's scale {0.5, 2, 3}, and the car's scale is not multiplied in.
Vec3 WalkedPosition(const GameObject& o) {
  const GameObject* p = o.parent();
  if (!p) return o.transform.localPosition();
  return WalkedPosition(*p) +
         TurnedByYaw(o.transform.localPosition() * p->transform.localScale(), WalkedEuler(*p).y);
}

// The object's own version counts along with those of its ancestors. Only a difference between two
// of these sums is ever used; the sum itself is not expected to equal a chain stamp.
std::uint64_t VersionSum(const GameObject& o) {
  std::uint64_t v = 0;
  for (const GameObject* p = &o; p; p = p->parent()) v += p->transform.version();
  return v;
}

// Plain == would accept 0.0f for -0.0f and reject a NaN compared with itself. Comparing the bits
// does the reverse in both cases, which is what "the same value" means in these tests.
bool SameBits(Vec3 a, Vec3 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// Nine significant digits tell any two different floats apart, so a failure that hangs on a single
// bit still prints two different numbers. Three such numbers with their punctuation stay well
// inside the 96 characters.
std::string Show(Vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.9g, %.9g, %.9g)", v.x, v.y, v.z);
  return text;
}

// Every object of every loaded scene, parents before children.
void Collect(GameObject& o, std::vector<GameObject*>& out) {
  // Appending without clearing lets Everything gather several roots, from several scenes, in one
  // list.
  out.push_back(&o);
  for (auto& child : o.children()) Collect(*child, out);
}

// A small city block: a car with a turret on a mount and a light on the turret, a trailer, and a
// second root with a child. Odd angles and scales, so that every term of the sums matters.
struct Block {
  // These pointers own nothing. Once the change that destroys the mount has been applied, mount,
  // turret and light must not be used again.
  GameObject* car;
  GameObject* mount;
  GameObject* turret;
  GameObject* light;
  GameObject* trailer;
  GameObject* sign;
  GameObject* plate;
};

class TransformTest : public EngineTest {
 protected:
  // Built on demand rather than in the constructor, since two of the tests need a new block for
  // each change and pair this with DropEverything.
  Block MakeBlock() {
    engine.CreateScene("Block");
    Block b{};
    b.car = &engine.Instantiate("car");
    b.car->transform.SetLocalPosition({12.5f, 0.25f, -7.75f});
    b.car->transform.SetLocalEulerAngles({0, 37.3f, 0});
    b.car->transform.SetLocalScale({1.5f, 1, 0.75f});
    b.mount = &b.car->CreateChild("mount");
    b.mount->transform.SetLocalPosition({0.3f, 1.1f, 2.2f});
    // The x angle of 5 here and the z angle of 1 on the turret show up in the summed angles but
    // not in any position, because offsets are turned by yaw alone.
    b.mount->transform.SetLocalEulerAngles({5, -121.7f, 0});
    b.mount->transform.SetLocalScale({0.5f, 2, 3});
    b.turret = &b.mount->CreateChild("turret");
    b.turret->transform.SetLocalPosition({-1.9f, 0.4f, 0.7f});
    b.turret->transform.SetLocalEulerAngles({0, 260.9f, 1});
    b.light = &b.turret->CreateChild("light");
    b.light->transform.SetLocalPosition({0.1f, 0.2f, 3.3f});
    b.light->transform.SetLocalEulerAngles({0, 13.1f, 0});
    b.trailer = &b.car->CreateChild("trailer");
    b.trailer->transform.SetLocalPosition({0, 0, -4.6f});
    b.trailer->transform.SetLocalEulerAngles({0, -8.2f, 0});
    b.sign = &engine.Instantiate("sign");
    b.sign->transform.SetLocalPosition({-30.1f, 0, 41.7f});
    b.sign->transform.SetLocalEulerAngles({0, 90, 0});
    b.plate = &b.sign->CreateChild("plate");
    b.plate->transform.SetLocalPosition({1, 2, 3});
    return b;
  }

  // Gathered anew at each call, so a list taken after a change also holds the objects that the
  // change made, such as the lamp. An older list may point at destroyed objects.
  std::vector<GameObject*> Everything() const {
    std::vector<GameObject*> all;
    for (engine::Scene* s : engine.LoadedScenes())
      for (auto& root : s->roots()) Collect(*root, all);
    return all;
  }

  // Destroy is called while the roots are being walked, so this needs Destroy to leave the list of
  // roots alone until the frame runs. The frame then finishes the destruction before the next
  // MakeBlock; without it the old objects could turn up in the next case's Everything.
  void DropEverything() {
    for (engine::Scene* s : engine.LoadedScenes())
      for (auto& root : s->roots()) engine.Destroy(root.get());
    engine.RunFrames(1, 1.0 / 60);
  }

  // Reads everything the kept values answer for, so that a later change has something to undo.
  void ReadAll(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects) {
      (void)o->transform.position();
      (void)o->transform.forward();
      (void)o->transform.chainStamp();
    }
  }

  // The expected values are computed from the locals alone, so they cannot inherit a mistake from
  // the kept ones. Parents come before children in the list, so a parent has already been read
  // again when its child is checked.
  void ExpectAllAsWalked(const std::string& when) {
    for (GameObject* o : Everything()) {
      const Transform& t = o->transform;
      const Vec3 euler = WalkedEuler(*o);
      const Vec3 position = WalkedPosition(*o);
      EXPECT_TRUE(SameBits(t.position(), position))
          << when << ": position of " << o->Path() << " " << Show(t.position()) << " walked " << Show(position);
      EXPECT_TRUE(SameBits(t.eulerAngles(), euler))
          << when << ": angles of " << o->Path() << " " << Show(t.eulerAngles()) << " walked " << Show(euler);
      // Yaw is the raw sum, not wrapped: the untouched light has 37.3 - 121.7 + 260.9 + 13.1 =
      // 189.6, not -170.4. Forward and right are the unit axes turned by that yaw only; the x and
      // z angles leave them alone.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(t.yaw()), std::bit_cast<std::uint32_t>(euler.y)) << when << ": " << o->Path();
      EXPECT_TRUE(SameBits(t.forward(), TurnedByYaw({0, 0, 1}, euler.y))) << when << ": forward of " << o->Path();
      EXPECT_TRUE(SameBits(t.right(), TurnedByYaw({1, 0, 0}, euler.y))) << when << ": right of " << o->Path();
    }
  }
};

// Which objects have been read before the change: kept values that were never computed must come
// out right too, and so must a chain kept only in part.
enum class Warm { Everything, Nothing, LeavesOnly, RootsOnly };

struct Change {
  const char* what;
  std::function<void(engine::Engine&, Block&)> apply;
};

// Built on the first call and shared by three tests. An entry must work on a new block as well as
// on one that the entries before it have already altered.
const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"the light's own local move", [](auto&, Block& b) { b.light->transform.SetLocalPosition({0.4f, -0.2f, 2.9f}); }},
      {"the light's own world move", [](auto&, Block& b) { b.light->transform.SetPosition({3.7f, 1.9f, -0.6f}); }},
      {"the turret's own turn", [](auto&, Block& b) { b.turret->transform.SetLocalEulerAngles({0, -44.4f, 0}); }},
      {"the turret's world yaw", [](auto&, Block& b) { b.turret->transform.SetYaw(171.9f); }},
      {"the mount turning to look", [](auto&, Block& b) { b.mount->transform.LookAt({-20, 0, 15}); }},
      {"the mount (a parent) moving", [](auto&, Block& b) { b.mount->transform.SetLocalPosition({-0.8f, 1.3f, 1.7f}); }},
      {"the mount (a parent) turning", [](auto&, Block& b) { b.mount->transform.SetLocalEulerAngles({0, 33.3f, 2}); }},
      {"the mount (a parent) scaled", [](auto&, Block& b) { b.mount->transform.SetLocalScale({1.25f, 0.5f, 4}); }},
      {"the mount scaled to nothing, then the turret placed", [](auto&, Block& b) {
         // With an x scale of 0 no local x can bring the turret to the place asked for. The test
         // does not ask that it gets there, only that its world position matches the walk over
         // whatever local position was stored.
         b.mount->transform.SetLocalScale({0, 1, 2});
         b.turret->transform.SetPosition({1, 2, 3});
       }},
      {"the car (a grandparent) moving in the world", [](auto&, Block& b) { b.car->transform.SetPosition({-3.3f, 0, 9.1f}); }},
      {"the car (a grandparent) turning", [](auto&, Block& b) { b.car->transform.SetEulerAngles({0, -200.6f, 0}); }},
      {"the car (a grandparent) scaled", [](auto&, Block& b) { b.car->transform.SetLocalScale({2, 2, 2}); }},
      {"the same value set again", [](auto&, Block& b) { b.mount->transform.SetLocalPosition(b.mount->transform.localPosition()); }},
      {"a child made under a read parent", [](auto&, Block& b) {
         GameObject& lamp = b.turret->CreateChild("lamp");
         lamp.transform.SetLocalPosition({0.5f, 0.5f, 0.5f});
         lamp.transform.SetLocalEulerAngles({0, 19, 0});
       }},
      {"an object made under a read parent by the engine", [](engine::Engine& e, Block& b) {
         e.Instantiate("spare", [](GameObject& o) { o.transform.SetLocalPosition({0, 0, -1.5f}); }, b.trailer);
       }},
      {"the mount deactivated, moved, activated", [](engine::Engine&, Block& b) {
         // The car moves while the mount is inactive, so the objects below the mount must still
         // notice an ancestor's change once they are active again.
         b.mount->SetActive(false);
         b.car->transform.SetLocalPosition({1, 1, 1});
         b.mount->SetActive(true);
       }},
      {"the car kept across loads", [](engine::Engine& e, Block& b) {
         e.DontDestroyOnLoad(b.car);
         e.CreateScene("Next");
         b.car->transform.SetLocalEulerAngles({0, 61, 0});
       }},
      // Last, so that the changes above can be played one after another on one block.
      {"the mount (a parent) destroyed", [](engine::Engine& e, Block& b) {
         e.Destroy(b.mount);
         e.RunFrames(1, 1.0 / 60);
       }},
  };
  return changes;
}

// The 4 ways of reading beforehand times 18 changes give 72 blocks, each built new and dropped, so
// a wrong value cannot carry over into the next case.
TEST_F(TransformTest, WorldValuesAfterEachChangeAreThoseOfTheChainWalk) {
  for (const Warm warm : {Warm::Everything, Warm::Nothing, Warm::LeavesOnly, Warm::RootsOnly}) {
    for (const Change& change : Changes()) {
      const std::string when = std::string(change.what) + " (read before: " +
                               std::to_string(static_cast<int>(warm)) + ")";
      Block block = MakeBlock();
      std::vector<GameObject*> warmed;
      for (GameObject* o : Everything()) {
        // In this block the leaves are the light, the trailer and the plate, and the roots are the
        // car and the sign.
        const bool leaf = o->ChildCount() == 0, root = o->parent() == nullptr;
        if (warm == Warm::Everything || (warm == Warm::LeavesOnly && leaf) || (warm == Warm::RootsOnly && root))
          warmed.push_back(o);
      }
      ReadAll(warmed);
      change.apply(engine, block);
      ExpectAllAsWalked(when);
      DropEverything();
    }
  }
}

TEST_F(TransformTest, ChangesPlayedOneAfterAnotherKeepTheChainWalksValues) {
  Block block = MakeBlock();
  for (const Change& change : Changes()) {
    ReadAll(Everything());
    change.apply(engine, block);
    ExpectAllAsWalked(std::string("after ") + change.what);
  }
}

// The chain stamp stands in for the sum of versions up the chain: it moves exactly when that sum
// does, for every object, whatever changed.
TEST_F(TransformTest, ChainStampMovesExactlyWhenAVersionUpTheChainDoes) {
  for (const Change& change : Changes()) {
    Block block = MakeBlock();
    struct Seen {
      GameObject* object;
      std::uint64_t stamp, versions;
    };
    // The objects are remembered by address across the change, and the last change destroys some
    // of them.
    std::vector<Seen> before;
    for (GameObject* o : Everything()) before.push_back({o, o->transform.chainStamp(), VersionSum(*o)});
    // Read twice with nothing changed in between: still the same.
    for (const Seen& s : before) EXPECT_EQ(s.object->transform.chainStamp(), s.stamp) << change.what << ": " << s.object->Path();
    change.apply(engine, block);
    const std::vector<GameObject*> after = Everything();
    for (const Seen& s : before) {
      // The search compares addresses without touching the object, so it has to come before any
      // read through s.object. Objects made by the change have no earlier stamp and are not
      // compared.
      if (std::find(after.begin(), after.end(), s.object) == after.end()) continue;  // destroyed
      const bool stampMoved = s.object->transform.chainStamp() != s.stamp;
      const bool versionsMoved = VersionSum(*s.object) != s.versions;
      EXPECT_EQ(stampMoved, versionsMoved) << change.what << ": " << s.object->Path();
    }
    DropEverything();
  }
}

TEST_F(TransformTest, RotateYawTurnsByTheLibrarysCosineAndSine) {
  const Vec3 v{1.7f, -0.3f, -2.9f};
  // Both zeros, right angles, a tiny angle and angles of many turns: 7200.5 is 20 turns and half a
  // degree. A shortcut that wrapped the angle or rounded the right angles could change the last
  // bits and would show here.
  for (const float yaw : {0.0f, -0.0f, 90.0f, -90.0f, 180.0f, 37.3f, -121.7f, 260.9f, 1e-6f, 7200.5f, -35999.9f}) {
    EXPECT_TRUE(SameBits(engine::RotateYaw(v, yaw), TurnedByYaw(v, yaw))) << yaw;
    EXPECT_TRUE(SameBits(engine::RotateYaw({0, 0, 1}, yaw), TurnedByYaw({0, 0, 1}, yaw))) << yaw;
  }
}

}  // namespace
