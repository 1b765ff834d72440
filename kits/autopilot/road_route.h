#pragma once
// Plans ground routes for the autopilot: over the road network (onto the nearest road, the
// shortest way along it, off it to the goal), and for walking, straight when no building is in
// the way.
#include <vector>

#include "engine/core/math.h"
#include "kits/common/ground_math.h"

namespace kits {

class RoadNetwork;

// From `start` (facing `yaw`) to `goal`. Road stretches are shifted `laneOffset` to the right of
// the direction of travel, corners mitred so both lanes meet. Roads passing close to a point in
// `avoid` (where it got stuck) count as much longer. Starts with `start`, ends with `goal`; just
// those two when there are no roads.
std::vector<engine::Vec3> PlanRoadRoute(const RoadNetwork* roads, engine::Vec3 start, float yaw, engine::Vec3 goal,
                                        float laneOffset, const std::vector<engine::Vec3>& avoid = {});

// The static boxes on the Buildings layer among the loaded scenes.
std::vector<GroundBox> CollectBuildings();
bool LineClear(engine::Vec3 a, engine::Vec3 b, const std::vector<GroundBox>& buildings, float margin);

}  // namespace kits
