#include "kits/autopilot/road_route.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "kits/layers.h"
#include "kits/roads/road_network.h"

namespace kits {

using engine::Vec3;

namespace {
// Turning round at the first node costs about this much extra in a person's eyes.
constexpr float kTurnAroundPenalty = 25;
constexpr float kCornerClearance = 1;
constexpr float kBlockedPenalty = 200;  // about two blocks round

// Shifts the road polyline to the right of travel; each inner corner goes where the two
// shifted stretches cross, a reversal gets one point on each side.
std::vector<Vec3> OffsetRight(const std::vector<Vec3>& line, float offset) {
  if (offset == 0 || line.size() < 2) return line;
  std::vector<Vec3> out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const Vec3 in = i > 0 ? Normalized2(line[i] - line[i - 1]) : Normalized2(line[1] - line[0]);
    const Vec3 outDir = i + 1 < line.size() ? Normalized2(line[i + 1] - line[i]) : in;
    const float cosTurn = Dot2(in, outDir);
    if (cosTurn < -0.7f) {
      out.push_back(line[i] + RightOf(in) * offset);
      out.push_back(line[i] + RightOf(outDir) * offset);
      continue;
    }
    Vec3 mitre = (RightOf(in) + RightOf(outDir)) * (offset / (1 + cosTurn));
    // A car following the line cuts inside its corners. On the right side the kerb is close, so
    // that corner point sits a little wide of the lanes' crossing and the cut misses the kerb
    // (and the building behind it); left turns cross the junction and have room.
    const bool rightTurn = DeltaAngle(YawOf(in), YawOf(outDir)) > 0;
    if (cosTurn < 0.9f && rightTurn == (offset > 0)) mitre = mitre - Normalized2(outDir - in) * kCornerClearance;
    out.push_back(line[i] + mitre);
  }
  return out;
}
}  // namespace

std::vector<Vec3> PlanRoadRoute(const RoadNetwork* roads, Vec3 start, float yaw, Vec3 goal, float laneOffset,
                                const std::vector<Vec3>& avoid) {
  if (!roads || roads->NodeCount() == 0) return {start, goal};
  const RoadNetwork::EdgePoint from = roads->NearestEdgePoint(start);
  const RoadNetwork::EdgePoint to = roads->NearestEdgePoint(goal);
  const float kerb = roads->roadWidth * 0.5f;
  const Vec3 heading = HeadingVector(yaw);

  std::function<float(int, int)> blocked;
  if (!avoid.empty())
    blocked = [&](int a, int b) {
      const Vec3 pa = roads->NodePosition(a), ab = Flat(roads->NodePosition(b) - pa);
      const float len2 = std::max(Dot2(ab, ab), 1e-6f);
      for (const Vec3& q : avoid) {
        const float t = std::clamp(Dot2(Flat(q - pa), ab) / len2, 0.0f, 1.0f);
        if (engine::GroundDistance(q, pa + ab * t) < kerb) return kBlockedPenalty;
      }
      return 0.0f;
    };

  std::vector<Vec3> line;  // along the roads' centre lines
  const bool sameEdge = from.valid() && to.valid() &&
                        ((from.a == to.a && from.b == to.b) || (from.a == to.b && from.b == to.a));
  if (sameEdge && Dot2(heading, to.point - from.point) >= 0) {
    line = {from.point, to.point};
  } else if (from.valid()) {
    float best = std::numeric_limits<float>::max();
    std::vector<int> bestPath;
    for (int s : {from.a, from.b})
      for (int g : {to.a, to.b}) {
        std::vector<int> path = roads->FindPath(s, g, blocked);
        if (path.empty()) continue;
        const Vec3 first = roads->NodePosition(s);
        float cost = engine::GroundDistance(from.point, first) + roads->PathLength(path) +
                     engine::GroundDistance(roads->NodePosition(g), to.point);
        if (Dot2(heading, first - from.point) < 0 && engine::GroundDistance(first, from.point) > kerb) cost += kTurnAroundPenalty;
        if (cost < best) {
          best = cost;
          bestPath = std::move(path);
        }
      }
    if (bestPath.empty()) return {start, goal};
    line.push_back(from.point);
    for (int n : bestPath) line.push_back(roads->NodePosition(n));
    line.push_back(to.point);
  }

  std::vector<Vec3> distinct;
  for (const Vec3& p : line)
    if (distinct.empty() || engine::GroundDistance(p, distinct.back()) >= 0.5f) distinct.push_back(p);
  line = std::move(distinct);

  // The centre-line ends where the vehicle and the goal meet the road; a short hop to either
  // only adds a wiggle, so it is folded into the first and last stretches.
  std::vector<Vec3> lane = OffsetRight(line, laneOffset);
  std::vector<Vec3> route{start};
  const bool startOnRoad = from.distance <= kerb;
  const bool goalOnRoad = to.distance <= kerb;
  for (std::size_t i = 0; i < lane.size(); ++i) {
    if (i == 0 && startOnRoad) continue;
    if (i + 1 == lane.size() && goalOnRoad) continue;
    route.push_back(lane[i]);
  }
  route.push_back(goal);
  return route;
}

std::vector<GroundBox> CollectBuildings() {
  std::vector<GroundBox> out;
  auto* e = engine::Engine::TryCurrent();
  if (!e) return out;
  for (engine::BoxCollider* box : e->FindObjectsOfType<engine::BoxCollider>()) {
    const engine::GameObject& o = box->gameObject();
    if (o.layer != layers::Buildings || box->isTrigger) continue;
    if (auto* rb = o.GetComponentInParent<engine::Rigidbody>(); rb && rb->bodyType != engine::BodyType::Static) continue;
    const float yaw = o.transform.yaw();
    out.push_back({o.transform.position() + engine::RotateYaw(box->center, yaw), box->size.x * 0.5f, box->size.z * 0.5f, yaw});
  }
  return out;
}

bool LineClear(Vec3 a, Vec3 b, const std::vector<GroundBox>& buildings, float margin) {
  return std::none_of(buildings.begin(), buildings.end(),
                      [&](const GroundBox& box) { return SegmentHitsBox(a, b, box, margin); });
}

}  // namespace kits
