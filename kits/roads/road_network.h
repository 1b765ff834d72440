#pragma once
// The drivable roads of a scene as a graph: nodes are ground points (intersections, bends), edges
// are two-way straight roads between them. Traffic drives its edges and the autopilot plans on
// it. Edges carry two lanes; vehicles keep to the right of their direction of travel.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kits {

class RoadNetwork : public engine::Component {
 public:
  float roadWidth = 8;  // full width of a road; a lane's centre is a quarter of it off the middle

  // Returns the new node's index.
  int AddNode(engine::Vec3 position);
  // Two-way. Refused (false) for unknown nodes, a node to itself, or an edge that exists.
  bool AddEdge(int a, int b);
  void Clear();
  // Replaces the graph by a grid of `columns` x `rows` intersections `blockSize` apart: node
  // (c, r) is index r * columns + c at origin + (c * blockSize, 0, r * blockSize), joined to its
  // four neighbours. City blocks (for buildings) sit between the roads: GridBlockCentres.
  void Grid(int columns, int rows, float blockSize, engine::Vec3 origin);

  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  bool IsNode(int node) const { return node >= 0 && node < NodeCount(); }
  engine::Vec3 NodePosition(int node) const;
  // Empty for an unknown node.
  const std::vector<int>& Neighbors(int node) const;
  bool HasEdge(int a, int b) const;
  float LaneOffset() const { return roadWidth * 0.25f; }
  // Changes with every node or edge added and every clearing, and no two graphs ever share one:
  // what was worked out from the nodes holds while it stays the same.
  std::uint64_t revision() const { return revision_; }

  // The node nearest to `point` on the ground; -1 when there are no nodes.
  int NearestNode(engine::Vec3 point) const;
  std::vector<int> NodesWithin(engine::Vec3 point, float radius) const;

  // The point of the road network nearest to `point`: on edge a-b at fraction t from a.
  struct EdgePoint {
    int a = -1, b = -1;
    float t = 0;
    engine::Vec3 point{};
    float distance = 0;
    bool valid() const { return a >= 0; }
  };
  EdgePoint NearestEdgePoint(engine::Vec3 point) const;

  // Shortest path by A* over the edges, both ends included: {from} when from == to, empty when
  // either node is unknown or `to` cannot be reached. `extraCost(a, b)`, when given, adds to the
  // length of edge a->b (negative values count as 0): a way to steer round a blocked road.
  std::vector<int> FindPath(int from, int to, const std::function<float(int, int)>& extraCost = {}) const;
  float PathLength(const std::vector<int>& path) const;

 private:
  struct Node {
    engine::Vec3 position;
    std::vector<int> neighbors;
  };
  std::vector<Node> nodes_;
  static std::uint64_t NextRevision();
  std::uint64_t revision_ = NextRevision();
};

// Centres of the city blocks between the roads of RoadNetwork::Grid with the same arguments:
// (columns - 1) x (rows - 1) of them. A building filling a block is blockSize - roadWidth wide.
std::vector<engine::Vec3> GridBlockCentres(int columns, int rows, float blockSize, engine::Vec3 origin);

// The first active road network among the loaded scenes, or none.
RoadNetwork* FindRoadNetwork();

}  // namespace kits
