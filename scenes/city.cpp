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

}  // namespace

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
    const float k = std::clamp(std::round((v - origin) / kBlock), 0.0f, static_cast<float>(kColumns - 1));
    return std::fabs(v - (origin + k * kBlock));
  };
  auto outside = [](float v) { return std::max(0.0f, std::fabs(v) - kHalfExtent); };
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
  const float length = span + kRoadWidth;
  for (int k = 0; k < kColumns; ++k) {
    const float x = kOrigin.x + k * kBlock;
    PaintedChild(roadsObject, "RoadNS_" + std::to_string(k), {x, -0.5f, 0}, engine::Shape::Box, {kRoadWidth, length}, kRoad, -20);
    PaintedChild(roadsObject, "LineNS_" + std::to_string(k), {x, -0.4f, 0}, engine::Shape::Box, {0.25f, span}, kLine, -19);
  }
  for (int k = 0; k < kRows; ++k) {
    const float z = kOrigin.z + k * kBlock;
    PaintedChild(roadsObject, "RoadEW_" + std::to_string(k), {0, -0.5f, z}, engine::Shape::Box, {length, kRoadWidth}, kRoad, -20);
    PaintedChild(roadsObject, "LineEW_" + std::to_string(k), {0, -0.4f, z}, engine::Shape::Box, {span, 0.25f}, kLine, -19);
  }

  GameObject& blocks = root.CreateChild("Blocks");
  const float inside = kBlock - kRoadWidth;
  for (int row = 0; row + 1 < kRows; ++row)
    for (int column = 0; column + 1 < kColumns; ++column) {
      const Vec3 centre = BlockCentre(column, row);
      const std::string id = std::to_string(column) + "_" + std::to_string(row);
      const BlockUse use = UseOf(column, row);
      if (use != BlockUse::Building) {
        GameObject& open = PaintedChild(blocks, "Open_" + id, centre + Vec3{0, -0.3f, 0}, engine::Shape::Box, {inside, inside}, OpenColor(use), -18);
        open.GetComponent<engine::ShapeRenderer>()->label = OpenLabel(use);
        continue;
      }
      PaintedChild(blocks, "Pavement_" + id, centre + Vec3{0, -0.3f, 0}, engine::Shape::Box, {inside, inside}, kPavement, -18);
      Color color{0.55f + 0.05f * ((column + row) % 3), 0.55f, 0.58f, 1};
      std::string label;
      for (const Landmark& l : kLandmarks)
        if (l.column == column && l.row == row) {
          color = l.color;
          label = l.label;
        }
      GameObject& building = PaintedChild(blocks, "Building_" + id, centre, engine::Shape::Box, {kBuildingSide, kBuildingSide}, color, -10);
      building.layer = kits::layers::Buildings;
      building.GetComponent<engine::ShapeRenderer>()->label = label;
      building.AddComponent<engine::BoxCollider>().size = {kBuildingSide, 10, kBuildingSide};
      ++built.buildings;
    }
  return built;
}

}  // namespace rescue::scenes::city
