// The process-wide table of layer pairs that do not collide, as Box2D mask bits per layer.
#include <array>
#include <string>

#include "engine/app/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// Each layer has a 16-bit mask in which a cleared bit marks a layer it ignores; edits change both
// layers' masks and advance a generation number, by which users of the masks can tell that theirs
// are out of date.
constexpr std::uint16_t kAllLayers = 0xFFFF;
static_assert(Physics::kLayerCount == 16, "one Box2D category bit per layer");

struct LayerTable {
  std::array<std::uint16_t, Physics::kLayerCount> masks;
  // Starts above the 0 in a fresh ColliderSlot's filterGeneration, so the two differ from the
  // outset.
  std::uint64_t generation = 1;
  LayerTable() { masks.fill(kAllLayers); }
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}

bool Valid(int layer) { return layer >= 0 && layer < Physics::kLayerCount; }

}  // namespace

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!Valid(layerA) || !Valid(layerB)) {
    Log::Warning("IgnoreLayerCollision(" + std::to_string(layerA) + ", " + std::to_string(layerB) +
                 "): layers run from 0 to " + std::to_string(kLayerCount - 1));
    return;
  }
  auto& t = Table();
  const auto bitA = static_cast<std::uint16_t>(1u << layerA);
  const auto bitB = static_cast<std::uint16_t>(1u << layerB);
  if (ignore) {
    // Both masks change together to keep the table symmetric: ignoring layers 2 and 5 from a full
    // table leaves masks[2] at 0xFFDF and masks[5] at 0xFFFB.
    t.masks[layerA] = static_cast<std::uint16_t>(t.masks[layerA] & ~bitB);
    t.masks[layerB] = static_cast<std::uint16_t>(t.masks[layerB] & ~bitA);
  } else {
    t.masks[layerA] = static_cast<std::uint16_t>(t.masks[layerA] | bitB);
    t.masks[layerB] = static_cast<std::uint16_t>(t.masks[layerB] | bitA);
  }
  ++t.generation;
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (!Valid(layerA) || !Valid(layerB)) return false;
  // One mask is enough to read, since the pair's two bits always agree.
  return (Table().masks[layerA] & (1u << layerB)) == 0;
}

void Physics::ResetLayerCollisions() {
  auto& t = Table();
  t.masks.fill(kAllLayers);
  ++t.generation;
}

namespace physics_detail {
// An out-of-range layer gets the full mask instead of indexing past the array.
std::uint16_t LayerMask(int layer) { return Valid(layer) ? Table().masks[layer] : kAllLayers; }
std::uint64_t LayerTableGeneration() { return Table().generation; }
}  // namespace physics_detail

}  // namespace engine
