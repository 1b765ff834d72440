/*
 * Turns a few constants into ground positions, and those into the objects of a whole city.
 * Intersection and BlockCentre map grid indices to world points, and UseOf decides what stands on
 * a block; BuildCity and OpenBlocks both ask it, so the drawn blocks and the returned positions
 * agree. BuildCity lays ground, roads, dashes and blocks in turn and closes the edge with
 * Outskirts. The helpers keep no state, and the arithmetic takes the grid as square and centred on
 * zero.
 */
#include "scenes/city.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "kits/layers.h"
#include "kits/roads/road_network.h"
#include "scenes/paint.h"

namespace rescue::scenes::city {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr Color kGround{0.42f, 0.5f, 0.36f, 1};
constexpr Color kRoad{0.23f, 0.24f, 0.26f, 1};
constexpr Color kLine{0.85f, 0.82f, 0.55f, 1};
constexpr Color kPark{0.3f, 0.62f, 0.32f, 1};
constexpr Color kQuarry{0.62f, 0.5f, 0.36f, 1};
constexpr Color kBase{0.45f, 0.47f, 0.33f, 1};
constexpr Color kPavement{0.62f, 0.62f, 0.6f, 1};

// Names on a few blocks make the city easier to learn; the rest are plain.
struct Landmark {
  int column, row;
  const char* label;
  Color color;
};
// Looked up by block index in BuildCity, and only for blocks whose use is Building: an entry on a
// park, the quarry or the base would have no effect.
constexpr std::array<Landmark, 6> kLandmarks{{
    {2, 3, "HOSPITAL", {0.9f, 0.9f, 0.92f, 1}},
    {0, 0, "FIRE STATION", {0.75f, 0.3f, 0.25f, 1}},
    {5, 5, "POLICE", {0.3f, 0.4f, 0.7f, 1}},
    {3, 5, "MALL", {0.7f, 0.6f, 0.4f, 1}},
    {5, 0, "FACTORY", {0.5f, 0.45f, 0.45f, 1}},
    {0, 5, "SCHOOL", {0.8f, 0.7f, 0.35f, 1}},
}};

const char* OpenLabel(BlockUse use) {
  switch (use) {
    case BlockUse::Park: return "PARK";
    case BlockUse::Quarry: return "QUARRY";
    case BlockUse::Base: return "ARMY BASE";
    default: return "";
  }
}

Color OpenColor(BlockUse use) {
  switch (use) {
    case BlockUse::Park: return kPark;
    case BlockUse::Quarry: return kQuarry;
    default: return kBase;
  }
}

// Rounded wall corners: a car that clips one slides along instead of stopping dead.
constexpr float kWallCorner = 1.2f;

// `side` is a ground size: its y becomes the collider's depth along z, and the fixed 10 is the
// height.
void Walls(GameObject& building, engine::Vec2 side) {
  auto& walls = building.AddComponent<engine::BoxCollider>();
  walls.size = {side.x, 10, side.y};
  walls.cornerRadius = kWallCorner;
}

// A row of blocks beyond each outer road, so the city does not end in an empty field: a pavement
// along the road and long low buildings (warehouses) behind it, solid like the others.
void Outskirts(GameObject& root) {
  GameObject& ring = root.CreateChild("Outskirts");
  const float depth = 30, pavement = 6;
  // From the centre outwards: 120 to the outer road's centre line, 4 to its edge, 6 of pavement
  // and 15 to the middle of a shed make 145. The span of 320 reaches the sheds' outer faces, 160
  // either way.
  const float centreOut = kHalfExtent + kRoadWidth / 2 + pavement + depth / 2;
  const float span = 2 * kHalfExtent + kRoadWidth + 2 * (pavement + depth);
  int n = 0;
  for (int side = 0; side < 4; ++side) {
    const bool alongX = side < 2;
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    const Vec3 pavementAt = alongX ? Vec3{0, -0.3f, sign * (kHalfExtent + kRoadWidth / 2 + pavement / 2)}
                                   : Vec3{sign * (kHalfExtent + kRoadWidth / 2 + pavement / 2), -0.3f, 0};
    const engine::Vec2 pavementSize = alongX ? engine::Vec2{span, pavement} : engine::Vec2{pavement, span};
    PaintedChild(ring, "Pavement_out_" + std::to_string(side), pavementAt, engine::Shape::Road, pavementSize, kPavement, -18);
    for (int k = 0; k < kColumns; ++k) {
      // Sheds centre on the road lines, not on the blocks, so one 32 wide stands beyond the end of
      // each 8 wide road, with gaps of 8 between neighbours.
      const float along = kOrigin.x + k * kBlock;
      const Vec3 at = alongX ? Vec3{along, 0, sign * centreOut} : Vec3{sign * centreOut, 0, along};
      const engine::Vec2 size = alongX ? engine::Vec2{kBlock - 8, depth} : engine::Vec2{depth, kBlock - 8};
      const Color color{0.5f + 0.04f * static_cast<float>((k + side) % 3), 0.47f, 0.44f, 1};
      GameObject& shed = PaintedChild(ring, "Warehouse_" + std::to_string(n++), at, engine::Shape::Building, size, color, -10);
      shed.layer = kits::layers::Buildings;
      Walls(shed, size);
    }
  }
}

}  // namespace

// Indices are not range checked: whatever is not listed here, even outside the grid, counts as
// Building.
BlockUse UseOf(int column, int row) {
  if ((column == 1 && row == 1) || (column == 4 && row == 4)) return BlockUse::Park;
  if (column == 4 && row == 1) return BlockUse::Quarry;
  if (column == 1 && row == 4) return BlockUse::Base;
  return BlockUse::Building;
}

Vec3 Intersection(int column, int row) { return kOrigin + Vec3{column * kBlock, 0, row * kBlock}; }

Vec3 BlockCentre(int column, int row) { return Intersection(column, row) + Vec3{kBlock / 2, 0, kBlock / 2}; }

std::vector<Vec3> OpenBlocks(BlockUse use) {
  std::vector<Vec3> out;
  for (int row = 0; row + 1 < kRows; ++row)
    for (int column = 0; column + 1 < kColumns; ++column)
      if (UseOf(column, row) == use) out.push_back(BlockCentre(column, row));
  return out;
}

float DistanceToRoads(Vec3 p) {
  // The roads are the lines x = origin + k * block and z = origin + k * block, clipped to the city.
  auto toLines = [](float v, float origin) {
    // Rounding picks the nearest line and the clamp keeps it among the city's seven: x = 150 gives
    // 6.75, rounded to 7 and held at 6, so the distance is 30 to the line at 120. Both axes use
    // kColumns, which holds only while kRows equals it.
    const float k = std::clamp(std::round((v - origin) / kBlock), 0.0f, static_cast<float>(kColumns - 1));
    return std::fabs(v - (origin + k * kBlock));
  };
  auto outside = [](float v) { return std::max(0.0f, std::fabs(v) - kHalfExtent); };
  // A centre line stops at the city's edge, so past it the overshoot counts too. At (150, 160) the
  // nearest vertical line is 30 away sideways and ends 40 short, giving 50.
  const float toVertical = std::hypot(toLines(p.x, kOrigin.x), outside(p.z));
  const float toHorizontal = std::hypot(toLines(p.z, kOrigin.z), outside(p.x));
  return std::min(toVertical, toHorizontal);
}

Built BuildCity(engine::Scene& scene) {
  Built built;
  GameObject& root = scene.CreateObject("City");
  const float span = kBlock * (kColumns - 1);
  PaintedChild(root, "Ground", {0, -1, 0}, engine::Shape::Box, {span + 200, span + 200}, kGround, -30);

  GameObject& roadsObject = root.CreateChild("Roads");
  auto& roads = roadsObject.AddComponent<kits::RoadNetwork>();
  roads.roadWidth = kRoadWidth;
  roads.Grid(kColumns, kRows, kBlock, kOrigin);
  built.roads = &roads;
  // Half a road width is added at each end, 248 in all, so the outer roads meet in full corners.
  const float length = span + kRoadWidth;
  for (int k = 0; k < kColumns; ++k) {
    const float x = kOrigin.x + k * kBlock;
    PaintedChild(roadsObject, "RoadNS_" + std::to_string(k), {x, -0.5f, 0}, engine::Shape::Box, {kRoadWidth, length}, kRoad, -20);
  }
  for (int k = 0; k < kRows; ++k) {
    const float z = kOrigin.z + k * kBlock;
    PaintedChild(roadsObject, "RoadEW_" + std::to_string(k), {0, -0.5f, z}, engine::Shape::Box, {length, kRoadWidth}, kRoad, -20);
  }
  // Dashed centre lines from junction to junction: the junctions themselves stay plain, so they
  // read as crossings.
  const float stretch = kBlock - kRoadWidth - 2;
  for (int k = 0; k < kColumns; ++k)
    for (int j = 0; j + 1 < kRows; ++j) {
      const std::string id = std::to_string(k) + "_" + std::to_string(j);
      const Vec3 ns = Intersection(k, j) + Vec3{0, -0.4f, kBlock / 2};
      PaintedChild(roadsObject, "LineNS_" + id, ns, engine::Shape::Lane, {0.3f, stretch}, kLine, -19);
      const Vec3 ew = Intersection(j, k) + Vec3{kBlock / 2, -0.4f, 0};
      PaintedChild(roadsObject, "LineEW_" + id, ew, engine::Shape::Lane, {0.3f, stretch}, kLine, -19).transform.SetYaw(90);
    }

  GameObject& blocks = root.CreateChild("Blocks");
  const float inside = kBlock - kRoadWidth;
  for (int row = 0; row + 1 < kRows; ++row)
    for (int column = 0; column + 1 < kColumns; ++column) {
      const Vec3 centre = BlockCentre(column, row);
      const std::string id = std::to_string(column) + "_" + std::to_string(row);
      const BlockUse use = UseOf(column, row);
      // Open blocks get a labelled surface without Walls and skip the count below: 36 blocks less
      // 4 open ones leave 32 in built.buildings. The warehouses of Outskirts are not counted
      // either.
      if (use != BlockUse::Building) {
        GameObject& open = PaintedChild(blocks, "Open_" + id, centre + Vec3{0, -0.3f, 0}, engine::Shape::Box, {inside, inside}, OpenColor(use), -18);
        open.GetComponent<engine::ShapeRenderer>()->label = OpenLabel(use);
        continue;
      }
      PaintedChild(blocks, "Pavement_" + id, centre + Vec3{0, -0.3f, 0}, engine::Shape::Road, {inside, inside}, kPavement, -18);
      Color color{0.55f + 0.05f * ((column + row) % 3), 0.55f, 0.58f, 1};
      std::string label;
      for (const Landmark& l : kLandmarks)
        if (l.column == column && l.row == row) {
          color = l.color;
          label = l.label;
        }
      GameObject& building = PaintedChild(blocks, "Building_" + id, centre, engine::Shape::Building, {kBuildingSide, kBuildingSide}, color, -10);
      building.layer = kits::layers::Buildings;
      building.GetComponent<engine::ShapeRenderer>()->label = label;
      Walls(building, {kBuildingSide, kBuildingSide});
      ++built.buildings;
    }
  Outskirts(root);
  return built;
}

}  // namespace rescue::scenes::city
