// What the engine's physics layer costs on top of Box2D: 200 boxes bouncing inside a walled
// square, stepped through our components (the world's fixed step, and whole engine frames) and
// the same world built and stepped with Box2D alone. BM_Overhead steps both in turn and reports
// the time per step of each, their ratio, and the heap allocations our layer makes per thousand
// steps once running.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace {

std::atomic<long> gAllocations{0};

// Out of line, so that the compiler does not pair a visible free() with operator new.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }

}  // namespace

// Counts every allocation through operator new (our layer and the engine use nothing else).
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

namespace {

constexpr int kBodies = 200;
constexpr float kHalfArena = 20;  // the walls enclose [-20, 20] on both axes
constexpr float kWallThickness = 1;
constexpr float kBoxSize = 0.8f;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUpSteps = 600;  // long enough for contact pools and our lists to reach size

struct BoxStart {
  float x, z, yaw, vx, vz;
};

const std::vector<BoxStart>& Starts() {
  static const std::vector<BoxStart> starts = [] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> speed(-8, 8), turn(-180, 180);
    std::vector<BoxStart> s;
    // A grid with room between the boxes, so that nothing starts overlapping.
    const int perRow = 15;
    for (int i = 0; i < kBodies; ++i) {
      const float x = -16 + 2.2f * static_cast<float>(i % perRow);
      const float z = -16 + 2.2f * static_cast<float>(i / perRow);
      s.push_back({x, z, turn(rng), speed(rng), speed(rng)});
    }
    return s;
  }();
  return starts;
}

struct Wall {
  float x, z, sizeX, sizeZ;
};

const Wall kWalls[] = {
    {0, kHalfArena + kWallThickness / 2, 2 * kHalfArena + 2 * kWallThickness, kWallThickness},
    {0, -kHalfArena - kWallThickness / 2, 2 * kHalfArena + 2 * kWallThickness, kWallThickness},
    {kHalfArena + kWallThickness / 2, 0, kWallThickness, 2 * kHalfArena},
    {-kHalfArena - kWallThickness / 2, 0, kWallThickness, 2 * kHalfArena},
};

// The arena as game objects: static walls (colliders only) and boxes with Rigidbody + BoxCollider.
class LayerArena {
 public:
  LayerArena() {
    engine_.CreateScene("arena", [](engine::Scene& scene) {
      for (const Wall& w : kWalls) {
        auto& o = scene.CreateObject("wall");
        o.transform.SetPosition({w.x, 0, w.z});
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = {w.sizeX, 1, w.sizeZ};
        box.friction = 0;
        box.bounciness = 1;
      }
      for (const BoxStart& b : Starts()) {
        auto& o = scene.CreateObject("box");
        o.transform.SetPosition({b.x, 0, b.z});
        o.transform.SetYaw(b.yaw);
        auto& rb = o.AddComponent<engine::Rigidbody>();
        rb.mass = 1;
        rb.drag = 0;
        rb.angularDrag = 0;
        rb.SetVelocity({b.vx, 0, b.vz});
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = {kBoxSize, 1, kBoxSize};
        box.friction = 0;
        box.bounciness = 1;
      }
    });
    frameSeconds_ = static_cast<double>(engine_.time().fixedDeltaTime);  // one fixed step per frame
  }
  void Step() { engine_.physics().Step(kDt); }
  void Frame() { engine_.Step(frameSeconds_); }

 private:
  engine::Engine engine_;
  double frameSeconds_ = kDt;
};

// The same arena made with Box2D alone, bodies and fixtures created in the order our layer makes
// them (bodies, then the walls, then the boxes' fixtures) so that both run the same simulation.
class DirectArena {
 public:
  DirectArena() {
    world_.SetAllowSleeping(false);
    b2BodyDef groundDef;
    world_.CreateBody(&groundDef);
    std::vector<b2Body*> boxes;
    for (const BoxStart& b : Starts()) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(b.x, b.z);
      def.angle = -b.yaw * engine::kDegToRad;
      def.linearDamping = 0;
      def.angularDamping = 0;
      b2Body* body = world_.CreateBody(&def);
      body->SetLinearVelocity(b2Vec2(b.vx, b.vz));
      boxes.push_back(body);
    }
    for (const Wall& w : kWalls) {
      b2BodyDef def;
      def.position.Set(w.x, w.z);
      b2PolygonShape shape;
      shape.SetAsBox(w.sizeX / 2, w.sizeZ / 2);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.friction = 0;
      fd.restitution = 1;
      world_.CreateBody(&def)->CreateFixture(&fd);
    }
    for (b2Body* body : boxes) {
      b2PolygonShape shape;
      shape.SetAsBox(kBoxSize / 2, kBoxSize / 2);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.friction = 0;
      fd.restitution = 1;
      fd.density = 1 / (kBoxSize * kBoxSize);
      body->CreateFixture(&fd);
    }
  }
  void Step() { world_.Step(kDt, 8, 3); }

 private:
  b2World world_{b2Vec2(0, 0)};
};

void BM_Box2DDirect(benchmark::State& state) {
  DirectArena arena;
  for (int i = 0; i < kWarmUpSteps; ++i) arena.Step();
  for (auto _ : state) arena.Step();
}
BENCHMARK(BM_Box2DDirect)->Unit(benchmark::kMicrosecond);

void BM_EnginePhysicsStep(benchmark::State& state) {
  LayerArena arena;
  for (int i = 0; i < kWarmUpSteps; ++i) arena.Step();
  for (auto _ : state) arena.Step();
}
BENCHMARK(BM_EnginePhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state) {
  LayerArena arena;
  for (int i = 0; i < kWarmUpSteps; ++i) arena.Frame();
  for (auto _ : state) arena.Frame();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Both worlds in turn, each step timed on its own, so that both see the same machine state.
void BM_Overhead(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  DirectArena direct;
  LayerArena layer;
  for (int i = 0; i < kWarmUpSteps; ++i) {
    direct.Step();
    layer.Step();
  }
  Clock::duration directTime{}, layerTime{};
  long allocations = 0;
  long steps = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    direct.Step();
    const auto t1 = Clock::now();
    const long before = gAllocations.load(std::memory_order_relaxed);
    layer.Step();
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    const auto t2 = Clock::now();
    directTime += t1 - t0;
    layerTime += t2 - t1;
    ++steps;
  }
  const double directUs = std::chrono::duration<double, std::micro>(directTime).count() / static_cast<double>(steps);
  const double layerUs = std::chrono::duration<double, std::micro>(layerTime).count() / static_cast<double>(steps);
  state.counters["box2d_us"] = directUs;
  state.counters["layer_us"] = layerUs;
  state.counters["ratio"] = layerUs / directUs;
  state.counters["allocs_per_1k_steps"] = 1000.0 * static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_Overhead)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
