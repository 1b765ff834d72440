/*
 * Builds a crowd from a private random sequence, so the same seed and options repeat the same
 * layout. Each walker takes four draws in fixed order: distance, bearing, facing, seed. Adding or
 * reordering draws changes every later walker.
 */
#include "kits/walker/walker_group.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "kits/common/ground_math.h"
#include "kits/layers.h"

namespace kits {

std::vector<Pedestrian*> WalkerGroup::Spawn(engine::GameObject& parent, int count, engine::Vec3 centre,
                                            const WalkerGroupOptions& options) {
  std::vector<Pedestrian*> out;
  std::uint32_t s = options.seed ? options.seed : 1;
  auto random01 = [&s] {
    s = s * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < count; ++i) {
    // Uniform over the disc: the square root keeps the crowd from bunching at the centre.
    const float r = options.spawnRadius * std::sqrt(random01());
    const engine::Vec3 at = centre + HeadingVector(random01() * 360.0f) * r;
    const float yaw = random01() * 360.0f;
    // The factor is under 2^32, which keeps the cast in range; the low bit keeps the seed off 0,
    // which Pedestrian treats as unset.
    const std::uint32_t walkerSeed = static_cast<std::uint32_t>(random01() * 4294967040.0f) | 1u;
    engine::Engine::Current().Instantiate(
        options.namePrefix + "_" + std::to_string(i),
        [&](engine::GameObject& o) {
          o.layer = layers::Walkers;
          o.transform.SetPosition(at);
          o.transform.SetYaw(yaw);
          auto& shape = o.AddComponent<engine::ShapeRenderer>();
          shape.shape = engine::Shape::Walker;
          shape.size = {0.8f, 0.8f};
          shape.color = options.color;
          shape.order = 1;
          if (options.bodies) {
            o.AddComponent<engine::Rigidbody>().bodyType = engine::BodyType::Kinematic;
            o.AddComponent<engine::CircleCollider>().radius = 0.35f;
          }
          // `home` is not set here: homeFromStart defaults to true, so each walker takes its spawn
          // point.
          auto& p = o.AddComponent<Pedestrian>();
          p.areaRadius = options.areaRadius;
          p.speed = options.speed;
          p.seed = walkerSeed;
          out.push_back(&p);
        },
        &parent);
  }
  return out;
}

}  // namespace kits
