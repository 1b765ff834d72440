#include "kits/traffic/traffic_car.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "kits/common/active_list.h"
#include "kits/common/ground_math.h"
#include "kits/roads/road_network.h"

namespace kits {

using engine::Vec3;

namespace {
constexpr float kReverseSeconds = 1.2f;
constexpr float kReverseSpeed = 2.5f;
constexpr float kSharpTurn = 30;    // degrees; a turn at least this sharp is taken at turnSpeed
constexpr float kSteerGain = 3;     // per second, of the heading error
constexpr float kPivotRate = 60;    // degrees per second, turning round
constexpr float kClaimWindow = 12;  // how far before the line it asks for the junction ahead
constexpr float kClaimTimeout = 2;  // seconds held up short of the line before it lets its claim go
constexpr float kNearSlack = 1;     // metres added to what counts as near, against rounding

}  // namespace

float TrafficCar::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void TrafficCar::OnEnable() { ActiveList<TrafficCar>::Add(this); }
void TrafficCar::OnDisable() { ActiveList<TrafficCar>::Remove(this); }

const TrafficCar::Pose& TrafficCar::CurrentPose() const {
  const engine::Transform& t = transform();
  if (poseKept_ && t.chainStamp() == poseStamp_) return pose_;
  pose_.position = t.position();
  pose_.yaw = t.yaw();
  pose_.forward = HeadingVector(pose_.yaw);
  poseKept_ = true;
  poseStamp_ = t.chainStamp();
  return pose_;
}

TrafficObstacle TrafficCar::Footprint() const {
  const Pose& pose = CurrentPose();
  return {pose.position, pose.forward, halfLength, halfWidth, this};
}

void TrafficCar::Place(const RoadNetwork& roads, int from, int to, float t, std::uint32_t seed) {
  rng_ = seed ? seed : 1;
  patience_ = giveUpAfter * (0.8f + 0.5f * Random01());
  from_ = from;
  to_ = to;
  next_ = ChooseNext(roads, to_, from_);
  const Vec3 a = roads.NodePosition(from), b = roads.NodePosition(to);
  const Vec3 dir = Normalized2(b - a);
  transform().SetPosition(Lerp(a, b, t) + RightOf(dir) * roads.LaneOffset());
  transform().SetYaw(YawOf(dir));
  speed_ = 0;
  blockedFor_ = reverseLeft_ = 0;
  body_ = gameObject().GetComponent<engine::Rigidbody>();
}

int TrafficCar::ChooseNext(const RoadNetwork& roads, int at, int cameFrom) {
  const auto& ways = roads.Neighbors(at);
  if (ways.empty()) return -1;
  std::vector<int> onward;
  for (int n : ways)
    if (n != cameFrom) onward.push_back(n);
  if (onward.empty()) return cameFrom;  // a dead end: turn around
  const auto pick = static_cast<std::size_t>(Random01() * static_cast<float>(onward.size()));
  return onward[std::min(pick, onward.size() - 1)];
}

const TrafficCar::Lane& TrafficCar::LaneOf(const RoadNetwork& roads, float lane) {
  const LaneKey& k = laneKey_;
  if (laneKept_ && k.roads == &roads && k.revision == roads.revision() && k.from == from_ && k.to == to_ &&
      k.next == next_ && engine::SameBits(k.lane, lane))
    return lane_;
  lane_ = WorkOutLane(roads, lane);
  laneKey_ = {&roads, roads.revision(), from_, to_, next_, lane};
  laneKept_ = true;
  return lane_;
}

TrafficCar::Lane TrafficCar::WorkOutLane(const RoadNetwork& roads, float lane) const {
  Lane l;
  const Vec3 a = roads.NodePosition(from_), b = roads.NodePosition(to_);
  l.dir = Normalized2(b - a);
  l.start = a + RightOf(l.dir) * lane;
  l.nextDir = l.dir;
  Vec3 after = b + l.dir * 10;
  if (roads.IsNode(next_)) {
    after = roads.NodePosition(next_);
    l.nextDir = Normalized2(after - b);
  }
  const float cosTurn = Dot2(l.dir, l.nextDir);
  // A dead end's turn-round has no mitre; the lane's end point serves as the corner.
  l.corner = cosTurn < -0.7f ? b + RightOf(l.dir) * lane
                             : b + (RightOf(l.dir) + RightOf(l.nextDir)) * (lane / (1 + cosTurn));
  l.toCorner = Dot2(l.corner - l.start, l.dir);
  l.afterCorner = std::max(0.0f, Dot2(after + RightOf(l.nextDir) * lane - l.corner, l.nextDir));
  l.dirYaw = YawOf(l.dir);
  l.turn = std::abs(DeltaAngle(l.dirYaw, YawOf(l.nextDir)));
  return l;
}

void TrafficCar::EnterNextEdge(const RoadNetwork& roads) {
  if (next_ < 0) return;
  from_ = to_;
  to_ = next_;
  next_ = ChooseNext(roads, to_, from_);
}

TrafficObstacle TrafficCar::Move(const TrafficObstacle& now, float yaw, Vec3 velocity, float yawRate, float dt,
                                 const std::vector<TrafficObstacle>& others) {
  TrafficObstacle next{now.centre + velocity * dt, HeadingVector(yaw + yawRate * dt), halfLength, halfWidth, this};
  bool refused = false;
  for (const TrafficObstacle& o : others) {
    if (o.owner == this || !FootprintsOverlap(next, o, 0.05f)) continue;
    // Already touching (something drove into it): moving apart is still allowed.
    if (FootprintsOverlap(now, o, 0.05f) &&
        engine::GroundDistance(next.centre, o.centre) > engine::GroundDistance(now.centre, o.centre))
      continue;
    velocity = {};
    yawRate = 0;
    speed_ = 0;
    next = now;
    refused = true;
    break;
  }
  refused_ = refused;
  if (auto* rb = body_.Get()) {
    rb->SetVelocity(velocity);
    rb->SetAngularVelocity(yawRate);
  } else {
    auto& t = transform();
    t.SetPosition(t.position() + velocity * dt);
    t.SetYaw(t.yaw() + yawRate * dt);
  }
  return next;
}

void TrafficCar::TurnAround(const RoadNetwork& roads) {
  std::swap(from_, to_);
  next_ = ChooseNext(roads, to_, from_);
  speed_ = 0;
}

void TrafficCar::GiveUp(const RoadNetwork& roads, float along, float length, bool alongTheLane,
                        const std::vector<TrafficObstacle>& others) {
  blockedFor_ = 0;
  // Near the end of the road it takes another way out of the junction, if there is one;
  // otherwise (or if that did not help either) it turns round, first backing off a little when
  // it stands straight in its lane (backing out of a half-taken corner would leave the road).
  if (giveUps_++ == 0 && length - along < 15) {
    const int blockedWay = next_;
    for (int attempt = 0; attempt < 4 && next_ == blockedWay; ++attempt) next_ = ChooseNext(roads, to_, from_);
    if (next_ != blockedWay) return;
  }
  if (alongTheLane) {
    reverseLeft_ = kReverseSeconds;
    return;
  }
  // Turning on the spot sweeps a circle as wide as the car is long; with anything in it the car
  // would only wedge itself in, so it waits a little longer instead.
  const Vec3 p = transform().position();
  const float sweep = engine::GroundLength(halfLength, halfWidth) + 0.3f;
  for (const TrafficObstacle& o : others)
    if (o.owner != this && DistanceTo(p, o) < sweep) {
      blockedFor_ = patience_ * 0.5f;
      return;
    }
  TurnAround(roads);
}

bool TrafficCar::UpdateClaims(const RoadNetwork& roads, const TrafficObstacle& me, float along, float stopAt,
                              const std::vector<TrafficObstacle>& others, JunctionClaims& junctions) {
  const Vec3 p = me.centre;
  const float inside = roads.roadWidth * 0.5f + halfLength + 0.5f;
  auto holds = [&](int node) { return node >= 0 && (claims_[0] == node || claims_[1] == node); };
  int keep[2] = {-1, -1};
  // The junction it is leaving stays its own until its tail is out of it.
  if (holds(from_) && engine::GroundDistance(p, roads.NodePosition(from_)) < inside) keep[0] = from_;
  bool mayGo = true;
  if (along > stopAt - kClaimWindow) {
    // A claim it cannot use (something else stands in its way short of the line) times out,
    // so it never keeps the other ways waiting for nothing.
    if (holds(to_) && (along > stopAt || blockedFor_ < kClaimTimeout)) {
      keep[1] = to_;
    } else {
      // It may take the junction only at the head of its queue, with nobody in the box, and with
      // room for it on the far side: a car stuck in the box with its way out blocked would hold
      // up every other way through, and queues round a block would lock up for good.
      const Vec3 centre = roads.NodePosition(to_);
      const Vec3 dir = Normalized2(centre - roads.NodePosition(from_));
      const float toLine = stopAt - along;
      bool free = junctions.Owner(to_) == nullptr && !holds(to_);
      if (free && toLine > 1) free = FreeDistance(me, dir, others, toLine) >= toLine - 1;
      // Nothing further off along either axis than the box's radius can be within it.
      const float box = roads.roadWidth * 0.5f + 1;
      for (const TrafficObstacle& o : others) {
        if (!free) break;
        if (o.owner != this && std::abs(o.centre.x - centre.x) < box && std::abs(o.centre.z - centre.z) < box &&
            engine::GroundDistance(o.centre, centre) < box)
          free = false;
      }
      if (free && roads.IsNode(next_)) {
        const Vec3 out = Normalized2(roads.NodePosition(next_) - centre);
        const TrafficObstacle exit{centre + out * (roads.roadWidth * 0.5f + halfLength + 0.5f) + RightOf(out) * roads.LaneOffset(),
                                   out, halfLength, halfWidth - 0.2f, this};
        for (const TrafficObstacle& o : others) {
          if (!free) break;
          if (o.owner != this && FootprintsOverlap(exit, o)) free = false;
        }
      }
      if (free && junctions.Claim(to_, this)) {
        keep[1] = to_;
      } else {
        // Already over the line it carries on rather than stop in the junction's mouth.
        mayGo = along > stopAt + 0.5f;
      }
    }
  }
  for (int held : claims_)
    if (held >= 0 && held != keep[0] && held != keep[1]) junctions.Release(held, this);
  claims_[0] = keep[0];
  claims_[1] = keep[1];
  return mayGo;
}

TrafficObstacle TrafficCar::Drive(const RoadNetwork& roads, float dt, const std::vector<TrafficObstacle>& others,
                                  JunctionClaims& junctions, const ObstacleIndex* index) {
  if (!body_) body_ = gameObject().GetComponent<engine::Rigidbody>();
  // Where it stands this step: the car moves only in the physics step that follows.
  const TrafficObstacle me = Footprint();
  const float yaw = pose_.yaw;
  if (!roads.IsNode(from_) || !roads.IsNode(to_)) return Move(me, yaw, {}, 0, dt, others);
  const Vec3 p = me.centre;
  const Vec3 forward = me.forward;

  if (reverseLeft_ > 0) {
    // Backing off from whatever held it up, then heading back the way it came.
    reverseLeft_ -= dt;
    speed_ = FreeDistance(me, forward * -1, others, 4) > stopGap ? -kReverseSpeed : 0.0f;
    const TrafficObstacle after = Move(me, yaw, forward * speed_, 0, dt, others);
    if (reverseLeft_ <= 0) TurnAround(roads);
    return after;
  }

  // The lane runs from where this edge's lane starts to the corner where it meets the next
  // edge's lane (mitred, so right turns stay tight and left turns swing wide), then on.
  const float lane = roads.LaneOffset();
  const Lane* onEdge = &LaneOf(roads, lane);
  float along = Dot2(p - onEdge->start, onEdge->dir);
  if (along >= onEdge->toCorner && roads.IsNode(next_)) {
    EnterNextEdge(roads);
    onEdge = &LaneOf(roads, lane);
    along = Dot2(p - onEdge->start, onEdge->dir);
  }
  const Lane& l = *onEdge;

  // Pure pursuit of a point a little further along the lane.
  const float reach = std::max(along, 0.0f) + 3 + 0.35f * std::abs(speed_);
  const Vec3 target = reach <= l.toCorner ? l.start + l.dir * reach
                                          : l.corner + l.nextDir * std::min(reach - l.toCorner, l.afterCorner);
  const float desiredYaw = YawOf(target - p);
  const float error = DeltaAngle(yaw, desiredYaw);
  const float turnAtEnd = l.turn;
  const float length = l.toCorner;
  const Vec3 dir = l.dir;

  // At the line of a junction someone else is crossing, it waits its turn.
  const float stopAt = Dot2(roads.NodePosition(to_) - l.start, dir) - roads.roadWidth * 0.5f - halfLength - 0.5f;
  const bool mayGo = UpdateClaims(roads, me, along, stopAt, others, junctions);

  float want = cruiseSpeed;
  if (!mayGo) want = stopAt - along > 0.2f ? std::sqrt(braking * (stopAt - along)) : 0.0f;
  if (turnAtEnd >= kSharpTurn) want = std::min(want, turnSpeed + 0.6f * std::max(0.0f, length - along - 4));
  // Facing away from its lane (after turning round, or knocked askew) it creeps and turns
  // nearly on the spot, so the turn fits between the kerbs.
  const bool facingAway = std::abs(error) > 60;
  if (facingAway) want = std::min(want, 1.0f);

  // Gives way to anything in its path: along its heading, and while turning also along the way
  // it is turning, which is where a car crossing the corner would be.
  const float range = lookAhead + speed_ * speed_ / (2 * braking);
  // The look-ahead and this step's move see only what is near: as far as the range reaches, and
  // as far as the car can go in one step at most.
  const float stepReach = halfLength + halfWidth + (std::abs(speed_) + (braking + acceleration) * dt) * dt;
  const float nearReach = std::max(range + halfLength, stepReach) + kNearSlack;
  if (index) {
    index->Near(p, nearReach, others, near_);
  } else {
    ObstaclesNear(p, nearReach, others, near_);
  }
  float free = FreeDistance(me, forward, near_, range);
  if (std::abs(error) > 15) free = std::min(free, FreeDistance(me, HeadingVector(desiredYaw), near_, range));
  const float room = free - stopGap;
  const float clearSpeed = room > 0 ? std::sqrt(braking * room) : 0.0f;
  // Held up: by what is ahead, or because its last move would have run into something.
  const bool held = (clearSpeed < 0.5f && clearSpeed < want) || refused_ || (!mayGo && want < 0.5f);
  want = std::min(want, clearSpeed);
  speed_ += std::clamp(want - speed_, -braking * dt, acceleration * dt);
  if (room <= 0) speed_ = 0;

  blockedFor_ = held ? blockedFor_ + dt : 0;
  if (speed_ > 2) giveUps_ = 0;
  if (blockedFor_ > patience_) {
    // Backing straight out is only safe standing square in its own lane, well into the edge.
    const float sideways = Dot2(p - l.start, RightOf(dir));
    GiveUp(roads, along, length, std::abs(DeltaAngle(yaw, l.dirYaw)) < 15 && std::abs(sideways) < 0.8f && along > 6, others);
  }

  // Cars turn by rolling; only a turn-round may pivot on the spot.
  const float roll = facingAway ? 1.0f : std::min(1.0f, std::abs(speed_) / 2);
  const float maxRate = facingAway ? kPivotRate : 30 + 15 * std::abs(speed_);
  const float yawRate = std::clamp(error * kSteerGain, -maxRate, maxRate) * roll;
  return Move(me, yaw, forward * speed_, yawRate, dt, near_);
}

}  // namespace kits
