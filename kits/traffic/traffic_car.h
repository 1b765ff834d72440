#pragma once
// One car of the traffic: follows the road network edge by edge in the right-hand lane, picks a
// random way at each intersection, slows for turns, and gives way to whatever is in front of it.
// Blocked for a few seconds it backs off and turns around, so it never waits forever. Its
// TrafficSpawner drives it every fixed step; the car has no frame callbacks of its own.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "kits/traffic/traffic_obstacle.h"

namespace kits {

class RoadNetwork;

class TrafficCar : public engine::Component {
 public:
  float cruiseSpeed = 8;
  float turnSpeed = 4.5f;  // through a corner
  float acceleration = 4, braking = 12;
  float halfLength = 2, halfWidth = 1;
  float stopGap = 1.5f;        // bumper to bumper, when stopped behind something
  float lookAhead = 10;        // how far ahead it watches, beyond its braking distance
  float giveUpAfter = 3;       // seconds blocked before it backs off and turns around

  int fromNode() const { return from_; }
  int toNode() const { return to_; }
  int nextNode() const { return next_; }
  float speed() const { return speed_; }
  bool blocked() const { return blockedFor_ > 0; }
  bool reversing() const { return reverseLeft_ > 0; }
  // Where it stands now. Kept from the last call while the car's transform has not changed.
  TrafficObstacle Footprint() const;

  // Puts the car on edge from->to at fraction t, in its lane, facing along the edge.
  void Place(const RoadNetwork& roads, int from, int to, float t, std::uint32_t seed);
  // One fixed step; `others` holds every car and body it should keep clear of. Returns the
  // footprint the car will have after the step, so the cars driven after it see where it goes.
  // `index`, when given, indexes `others` and finds what is near the car quicker.
  TrafficObstacle Drive(const RoadNetwork& roads, float dt, const std::vector<TrafficObstacle>& others,
                        JunctionClaims& junctions, const ObstacleIndex* index = nullptr);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Lane {
    engine::Vec3 start, dir, corner, nextDir;
    float toCorner = 0, afterCorner = 0;  // along dir from start; along nextDir after it
    float dirYaw = 0;   // the heading of dir
    float turn = 0;     // degrees from dir to nextDir, either way
  };
  // The lane of the edge it is on; worked out again only when the edge, the next one, the
  // road graph or the lane offset change.
  const Lane& LaneOf(const RoadNetwork& roads, float lane);
  Lane WorkOutLane(const RoadNetwork& roads, float lane) const;
  // Its position, yaw and heading, kept while its transform's chain stamp stays (nothing up its
  // chain has changed).
  struct Pose {
    engine::Vec3 position, forward;
    float yaw = 0;
  };
  const Pose& CurrentPose() const;
  void EnterNextEdge(const RoadNetwork& roads);
  int ChooseNext(const RoadNetwork& roads, int at, int cameFrom);
  // Moves only if the pose after the step overlaps nothing; otherwise it stands still. `now` is
  // its footprint and `yaw` its heading at the start of the step.
  TrafficObstacle Move(const TrafficObstacle& now, float yaw, engine::Vec3 velocity, float yawRate, float dt,
                       const std::vector<TrafficObstacle>& others);
  void GiveUp(const RoadNetwork& roads, float along, float length, bool alongTheLane,
              const std::vector<TrafficObstacle>& others);
  void TurnAround(const RoadNetwork& roads);
  // Keeps the claims on the junctions it is in or about to enter, and drops the rest. Returns
  // false when it must wait at the line for the junction ahead.
  bool UpdateClaims(const RoadNetwork& roads, const TrafficObstacle& me, float along, float stopAt,
                    const std::vector<TrafficObstacle>& others, JunctionClaims& junctions);
  float Random01();

  engine::Ref<engine::Rigidbody> body_;
  int from_ = -1, to_ = -1, next_ = -1;
  float speed_ = 0;
  float blockedFor_ = 0;
  float reverseLeft_ = 0;
  float patience_ = 3;
  int giveUps_ = 0;
  bool refused_ = false;  // the last step's move would have overlapped something
  int claims_[2] = {-1, -1};  // junctions it holds: the one it is leaving, the one ahead  // in a row, without getting going again
  std::uint32_t rng_ = 1;
  std::vector<TrafficObstacle> near_;  // what is close enough to matter this step
  struct LaneKey {
    const RoadNetwork* roads = nullptr;
    std::uint64_t revision = 0;  // of roads' graph
    int from = -1, to = -1, next = -1;
    float lane = 0;
  };
  bool laneKept_ = false;
  LaneKey laneKey_;
  Lane lane_;
  mutable bool poseKept_ = false;
  mutable std::uint64_t poseStamp_ = 0;
  mutable Pose pose_;
};

}  // namespace kits
