#pragma once
// The small city of the gameplay scene: a grid of two-way roads with a building on most blocks
// and four open blocks (two parks, the quarry and the army base). The level table places its
// vehicles, checkpoints and hazards on this layout, so its numbers live here, once.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace kits {
class RoadNetwork;
}

namespace rescue::scenes::city {

constexpr int kColumns = 7;  // intersections west to east
constexpr int kRows = 7;     // intersections south to north
constexpr float kBlock = 40;
constexpr float kRoadWidth = 8;
constexpr float kBuildingSide = 24;  // leaves a pavement of four units round every block
// Vehicles stop in lay-bys this far from a road's centre line: clear of both traffic lanes,
// short of the buildings.
constexpr float kLayBy = 5.5f;
constexpr engine::Vec3 kOrigin{-120, 0, -120};
constexpr float kHalfExtent = 120;  // the outer roads run along x or z = +/- this

enum class BlockUse { Building, Park, Quarry, Base };

// Blocks count from the south-west, (0, 0) to (kColumns - 2, kRows - 2).
BlockUse UseOf(int column, int row);
engine::Vec3 BlockCentre(int column, int row);
engine::Vec3 Intersection(int column, int row);
// The open blocks of one use, in block order.
std::vector<engine::Vec3> OpenBlocks(BlockUse use);

// Distance on the ground from `p` to the nearest road centre line.
float DistanceToRoads(engine::Vec3 p);

struct Built {
  kits::RoadNetwork* roads = nullptr;
  int buildings = 0;
};

// Ground, roads (with the road network the traffic and the autopilot use) and buildings.
Built BuildCity(engine::Scene& scene);

}  // namespace rescue::scenes::city
