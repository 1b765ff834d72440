/*
 * Keeps the road graph as a list of nodes, each with the indices of its neighbours, and answers
 * the position and route questions asked of it. An edge is stored in the lists of both its ends,
 * and the searches rely on that symmetry. Every change to the graph takes a fresh revision, by
 * which callers such as TrafficCar know that a lane they kept is out of date. Distances are
 * measured on the ground, and the searches scan all nodes or edges.
 */
#include "kits/roads/road_network.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "engine/core/engine.h"
#include "kits/common/ground_math.h"

namespace kits {

using engine::Vec3;

// One counter serves all networks, so a network built at the address of a destroyed one still
// differs from it by revision.
std::uint64_t RoadNetwork::NextRevision() {
  static std::uint64_t last = 0;
  return ++last;
}

int RoadNetwork::AddNode(Vec3 position) {
  revision_ = NextRevision();
  nodes_.push_back({position, {}});
  return NodeCount() - 1;
}

bool RoadNetwork::AddEdge(int a, int b) {
  if (!IsNode(a) || !IsNode(b) || a == b || HasEdge(a, b)) return false;
  revision_ = NextRevision();
  nodes_[a].neighbors.push_back(b);
  nodes_[b].neighbors.push_back(a);
  return true;
}

void RoadNetwork::Clear() {
  revision_ = NextRevision();
  nodes_.clear();
}

void RoadNetwork::Grid(int columns, int rows, float blockSize, Vec3 origin) {
  Clear();
  if (columns <= 0 || rows <= 0) return;
  // All nodes come first because AddEdge refuses an index that does not exist yet.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) AddNode(origin + Vec3{c * blockSize, 0, r * blockSize});
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int i = r * columns + c;
      // Joining only onward in each direction makes every edge once: in a 3 x 2 grid node 1 joins
      // 2 and 4, and its edge to 0 came from node 0.
      if (c + 1 < columns) AddEdge(i, i + 1);
      if (r + 1 < rows) AddEdge(i, i + columns);
    }
}

Vec3 RoadNetwork::NodePosition(int node) const { return IsNode(node) ? nodes_[node].position : Vec3{}; }

const std::vector<int>& RoadNetwork::Neighbors(int node) const {
  // Static, so the returned reference outlives the call.
  static const std::vector<int> none;
  return IsNode(node) ? nodes_[node].neighbors : none;
}

bool RoadNetwork::HasEdge(int a, int b) const {
  if (!IsNode(a) || !IsNode(b)) return false;
  const auto& n = nodes_[a].neighbors;
  return std::find(n.begin(), n.end(), b) != n.end();
}

int RoadNetwork::NearestNode(Vec3 point) const {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < NodeCount(); ++i) {
    const float d = engine::GroundDistance(point, nodes_[i].position);
    // On a tie the lower index wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

std::vector<int> RoadNetwork::NodesWithin(Vec3 point, float radius) const {
  std::vector<int> out;
  for (int i = 0; i < NodeCount(); ++i)
    if (engine::GroundDistance(point, nodes_[i].position) <= radius) out.push_back(i);
  return out;
}

RoadNetwork::EdgePoint RoadNetwork::NearestEdgePoint(Vec3 point) const {
  EdgePoint best;
  best.distance = std::numeric_limits<float>::max();
  for (int a = 0; a < NodeCount(); ++a)
    for (int b : nodes_[a].neighbors) {
      if (b < a) continue;  // each edge once
      const Vec3 pa = nodes_[a].position, pb = nodes_[b].position;
      const Vec3 ab = Flat(pb - pa);
      const float len2 = Dot2(ab, ab);
      // Clamping keeps the point on the segment: on an edge from x = 0 to x = 10, a point at x = 4
      // gives 40 / 100 = 0.4, and one at x = 14 gives 1. Ends that coincide on the ground give 0
      // instead of a division by zero.
      const float t = len2 > 0 ? std::clamp(Dot2(Flat(point - pa), ab) / len2, 0.0f, 1.0f) : 0.0f;
      const Vec3 q = Lerp(pa, pb, t);
      const float d = engine::GroundDistance(point, q);
      if (d < best.distance) best = {a, b, t, q, d};
    }
  if (!best.valid()) best.distance = 0;
  return best;
}

std::vector<int> RoadNetwork::FindPath(int from, int to, const std::function<float(int, int)>& extraCost) const {
  if (!IsNode(from) || !IsNode(to)) return {};
  if (from == to) return {from};
  const int n = NodeCount();
  const float inf = std::numeric_limits<float>::max();
  std::vector<float> cost(n, inf);
  std::vector<int> cameFrom(n, -1);
  std::vector<char> closed(n, 0);
  using Entry = std::pair<float, int>;  // estimated total, node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const Vec3 goal = nodes_[to].position;
  cost[from] = 0;
  open.push({engine::GroundDistance(nodes_[from].position, goal), from});
  while (!open.empty()) {
    const int current = open.top().second;
    open.pop();
    // A node is queued again whenever a cheaper way to it turns up; the dearer entries left behind
    // are dropped here.
    if (closed[current]) continue;
    if (current == to) break;
    closed[current] = 1;
    for (int next : nodes_[current].neighbors) {
      if (closed[next]) continue;
      float c = cost[current] + engine::GroundDistance(nodes_[current].position, nodes_[next].position);
      // Were a negative extra let through, the straight-line estimate could exceed the true cost,
      // and a closed node might need reopening.
      if (extraCost) c += std::max(0.0f, extraCost(current, next));
      if (c < cost[next]) {
        cost[next] = c;
        cameFrom[next] = current;
        open.push({c + engine::GroundDistance(nodes_[next].position, goal), next});
      }
    }
  }
  if (cameFrom[to] < 0) return {};
  std::vector<int> path;
  // `from` is closed before anything can reach it, so it keeps -1 and ends the walk back.
  for (int at = to; at >= 0; at = cameFrom[at]) path.push_back(at);
  std::reverse(path.begin(), path.end());
  return path;
}

float RoadNetwork::PathLength(const std::vector<int>& path) const {
  float total = 0;
  for (std::size_t i = 1; i < path.size(); ++i)
    total += engine::GroundDistance(NodePosition(path[i - 1]), NodePosition(path[i]));
  return total;
}

std::vector<Vec3> GridBlockCentres(int columns, int rows, float blockSize, Vec3 origin) {
  std::vector<Vec3> out;
  // A 3 x 2 grid with blocks of 40 at the origin gives (20, 0, 20) and (60, 0, 20).
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) out.push_back(origin + Vec3{(c + 0.5f) * blockSize, 0, (r + 0.5f) * blockSize});
  return out;
}

RoadNetwork* FindRoadNetwork() {
  auto* e = engine::Engine::TryCurrent();
  return e ? e->FindObjectOfType<RoadNetwork>() : nullptr;
}

}  // namespace kits
