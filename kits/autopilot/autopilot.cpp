#include "kits/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "kits/autopilot/road_route.h"
#include "kits/car/car_controller.h"
#include "kits/common/active_list.h"
#include "kits/heli/heli_controller.h"
#include "kits/roads/road_network.h"
#include "kits/traffic/traffic_car.h"
#include "kits/traffic/traffic_obstacle.h"
#include "kits/walker/pedestrian.h"
#include "kits/walker/player_walker.h"

namespace kits {

using engine::Vec3;

namespace {
bool gEnabled = false;
Autopilot::Driver gDriver = Autopilot::Driver::Axes;

constexpr float kGoalRefreshSeconds = 0.25f;
constexpr float kGoalMovedReplan = 2;   // a goal that moved this far gets a new route
constexpr float kOffRouteReplan = 10;   // so does a vehicle this far off its route
constexpr float kProgressStep = 1;      // metres that count as progress
constexpr float kGapToKeep = 2;         // to whatever is in front, when stopped
constexpr float kCreepSpeed = 1.5f;     // the last stretch into the checkpoint
constexpr float kBrakeAbove = 0.6f;     // slower than this, the brake pedal would start reversing
constexpr float kHoverRadius = 1.5f;
constexpr double kRememberBlockedSeconds = 30;
constexpr float kCarHalfLength = 2.1f;  // what CarController::AddTo gives it
constexpr float kCarHalfWidth = 1;
constexpr float kHeliSlowRadius = 25;   // the helicopter eases off inside this distance

// Driving to a checkpoint.
constexpr float kRoutePastGoal = 10;      // metres the route runs on past the checkpoint
constexpr float kRollingSpeed = 0.3f;     // slower than this the car counts as standing
constexpr float kShovedOut = 3;           // this far beyond the park radius, parked is over
constexpr float kParkedAlong = 0.3f;      // within this of the goal along the route,
constexpr float kParkedNear = 3;          // and this close to it, the car has arrived
constexpr float kBackUpPedal = 0.8f;
constexpr float kAimBase = 3;             // the aim point: this far ahead,
constexpr float kAimPerSpeed = 0.35f;     // plus this many metres for each unit of speed,
constexpr float kAimNearest = 3.5f;       // and no nearer
constexpr float kAimFarthest = 9;         // or farther than these
constexpr float kOvershotRadius = 6;      // past the checkpoint within this, slower than
constexpr float kOvershotSpeed = 2;       // this: it rolls back in
constexpr float kRollBackSteerDegrees = 30;  // off the checkpoint's line for full lock backwards
constexpr float kRollBackPedal = 0.5f;
constexpr float kTrafficPatience = 2;     // times stuckSeconds, behind traffic or turning round
constexpr float kCornerWindow = 40;       // corners this far ahead set the speed
constexpr float kGentleCorner = 20;       // degrees: a corner this gentle needs no slowing,
constexpr float kCornerSpan = 70;         // one this much sharper (a right angle) cornerSpeed
constexpr float kRouteOverStraight = 3;   // the route's way to the goal, trusted up to this over the straight line
constexpr float kAimAskew = 60;           // degrees off the aim point: it slows to
constexpr float kAskewSpeed = 3;
constexpr float kPedestrianHalf = 0.4f;   // a pedestrian's footprint, half a side
constexpr float kWatchAhead = 8;          // it watches this far ahead, beyond its braking distance
constexpr float kTrafficMargin = 0.1f;    // either side of its path
constexpr float kNoseReach = 1.5f;        // and what its nose would touch this far on
constexpr float kNearSlack = 1;           // metres added to what counts as near, against rounding
constexpr float kMovingWant = 0.5f;       // wanting more than this, it means to move
constexpr float kStopWant = 0.05f;        // wanting less than this (and standing) it leaves the pedals
constexpr float kSpeedUpError = 0.2f;     // gas when this much too slow,
constexpr float kGasPerError = 2;         // full gas this much too slow
constexpr float kLeastGas = 0.15f;
constexpr float kSlowDownError = 0.3f;    // brake when this much too fast,
constexpr float kBrakePerError = 3;       // full brake this much too fast
constexpr float kLeastBrake = 0.1f;
constexpr float kFullLockAngle = 90;      // degrees off the aim point: full lock
constexpr float kPedalByWall = 0.3f;      // at most this much gas with a corner at a wall
constexpr float kCornerMargin = 0.2f;     // a corner this close to a building touches it

std::string At(const char* what, Vec3 p) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "Autopilot: %s at (%.1f, %.1f)", what, p.x, p.z);
  return buffer;
}

float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }
}  // namespace

void Autopilot::SetEnabled(bool on) {
  if (on == gEnabled) return;
  gEnabled = on;
  engine::Log::Info(on ? "Autopilot: on" : "Autopilot: off");
}

bool Autopilot::IsEnabled() { return gEnabled; }

void Autopilot::SetDriver(Driver driver) {
  if (driver == gDriver) return;
  gDriver = driver;
  engine::Log::Info(driver == Driver::Keys ? "Autopilot: driving with the keys" : "Autopilot: driving with the axes");
}

Autopilot::Driver Autopilot::driver() { return gDriver; }

void Autopilot::SetState(Mode mode, const std::string& line) {
  mode_ = mode;
  if (line == stateLine_) return;
  stateLine_ = line;
  engine::Log::Info(line);
}

const std::string& Autopilot::StateAt(const char* what, Vec3 p) {
  StateText& t = stateText_;
  const bool same = t.what == what && engine::SameBits(t.x, p.x) && engine::SameBits(t.z, p.z);
  if (!same) t = {what, p.x, p.z, At(what, p)};
  return t.line;
}

void Autopilot::KeepBuildings(std::vector<GroundBox> buildings) {
  buildings_ = std::move(buildings);
  buildingsByX_ = BoxesByX(buildings_, kCornerMargin);
}

void Autopilot::Feed(float horizontal, float vertical) {
  horizontal = std::clamp(horizontal, -1.0f, 1.0f);
  vertical = std::clamp(vertical, -1.0f, 1.0f);
  if (gDriver == Driver::Keys) {
    fingers_.Ask(engine::Time::unscaledTime(), horizontal, vertical);
  } else {
    engine::Input::SetVirtualAxis("Horizontal", horizontal);
    engine::Input::SetVirtualAxis("Vertical", vertical);
  }
  feeding_ = true;
}

// Lets go of the controls, once, so a person (or the on-screen buttons) can take over.
void Autopilot::Release() {
  if (!feeding_) return;
  engine::Input::SetVirtualAxis("Horizontal", 0);
  engine::Input::SetVirtualAxis("Vertical", 0);
  fingers_.LetGo();
  feeding_ = false;
}

void Autopilot::OnDisable() {
  Release();
  mode_ = Mode::Off;
  stateLine_.clear();
}

engine::GameObject* Autopilot::FindGoal(std::initializer_list<const char*> tags, Vec3 near) {
  // Only one goal of each kind is shown at a time, so a goal that is still shown stays the goal.
  if (engine::GameObject* current = goal_.Get(); current && current->activeInHierarchy())
    for (const char* t : tags)
      if (current->CompareTag(t)) return current;
  goalAge_ += engine::Time::unscaledDeltaTime();
  if (!goal_ && goalAge_ < kGoalRefreshSeconds) return nullptr;  // looked a moment ago: none
  goalAge_ = 0;
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  for (const char* t : tags)
    for (engine::GameObject* o : engine::Engine::Current().FindAllWithTag(t)) {
      const float d = engine::GroundDistance(o->transform.position(), near);
      if (!best || d < bestDistance) {
        best = o;
        bestDistance = d;
      }
    }
  goal_ = best;
  return best;
}

bool Autopilot::NeedsPlan(const engine::Component& vehicle, const engine::GameObject& goal) const {
  return replan_ || plannedFor_.Get() != &vehicle || plannedGoal_.Get() != &goal ||
         engine::GroundDistance(goal.transform.position(), plannedGoalAt_) > kGoalMovedReplan;
}

void Autopilot::Planned(const engine::Component& vehicle, const engine::GameObject& goal, std::vector<Vec3> points) {
  route_ = Route(std::move(points));
  plannedFor_ = const_cast<engine::Component*>(&vehicle);
  plannedGoal_ = const_cast<engine::GameObject*>(&goal);
  plannedGoalAt_ = goal.transform.position();
  replan_ = false;
  anchor_ = vehicle.transform().position();
  anchorTime_ = engine::Time::time();
}

bool Autopilot::CheckStuck(Vec3 position, float patience) {
  const double now = engine::Time::time();
  if (engine::GroundDistance(position, anchor_) >= kProgressStep) {
    anchor_ = position;
    anchorTime_ = now;
    return false;
  }
  return now - anchorTime_ > patience;
}

void Autopilot::RememberBlocked(Vec3 p) {
  // Stuck twice at about the same place: the road ahead counts as blocked for a while, so the
  // next plan tries another way round.
  const Vec3 ahead = route_.PointAt(route_.progress() + 6);
  if (engine::GroundDistance(p, lastStuckAt_) < 5) blockedAt_.push_back({ahead, engine::Time::time()});
  lastStuckAt_ = p;
}

void Autopilot::StartBackingUp(float steer, Vec3 at) {
  backUpLeft_ = backUpSeconds;
  // Alternating sides: the same manoeuvre twice in a row would put it back where it was.
  backUpSteer_ = (backUps_++ % 2 == 0) ? steer : -steer;
  SetState(Mode::BackingUp, StateAt("stuck, backing up to plan again", at));
}

void Autopilot::Update() {
  if (!gEnabled) {
    Release();
    if (mode_ != Mode::Off) SetState(Mode::Off, "Autopilot: off");
    return;
  }
  if (PlayerWalker* walker = PlayerWalker::Active()) {
    Walk(*walker);
  } else if (CarController* car = CarController::Controlled()) {
    Drive(*car);
  } else if (HeliController* heli = HeliController::Flying()) {
    Fly(*heli);
  } else {
    Feed(0, 0);
    SetState(Mode::Idle, "Autopilot: nothing to control");
  }
  if (gDriver == Driver::Keys) fingers_.Play(engine::Time::unscaledTime(), engine::Time::unscaledDeltaTime());
}

// ---------------------------------------------------------------- on foot

void Autopilot::Walk(PlayerWalker& walker) {
  const Vec3 p = walker.transform().position();
  const float yaw = walker.transform().yaw();
  engine::GameObject* goal = FindGoal({"EnterCar", "EnterHeli"}, p);
  if (!goal) {
    Feed(0, 0);
    SetState(Mode::Idle, "Autopilot: on foot, no vehicle to enter");
    return;
  }
  const Vec3 g = goal->transform.position();
  if (NeedsPlan(walker, *goal)) {
    KeepBuildings(CollectBuildings());
    // A person walks straight over when nothing is in the way, else along the streets.
    std::vector<Vec3> points = LineClear(p, g, buildings_, 0.6f)
                                   ? std::vector<Vec3>{p, g}
                                   : PlanRoadRoute(FindRoadNetwork(), p, yaw, g, 0);
    Planned(walker, *goal, std::move(points));
  }
  if (backUpLeft_ > 0) {
    backUpLeft_ -= engine::Time::deltaTime();
    if (walker.screenRelative) {
      // Backing off the way it came, veering to the side the manoeuvre picked.
      const engine::Vec2 away = walker.ScreenInputFor(HeadingVector(yaw + 180 - 40 * backUpSteer_));
      Feed(away.x, away.y);
    } else {
      Feed(backUpSteer_, -1);
    }
    if (backUpLeft_ <= 0) replan_ = true;
    return;
  }
  SetState(Mode::Walking, StateAt(goal->CompareTag("EnterHeli") ? "walking to the helicopter" : "walking to the car", g));
  if (engine::GroundDistance(route_.PointAt(route_.Track(p)), p) > kOffRouteReplan) replan_ = true;
  const float distance = engine::GroundDistance(p, g);
  if (distance > 0.3f && CheckStuck(p, stuckSeconds)) {
    StartBackingUp(1, p);
    return;
  }
  if (distance <= 0.3f) {
    Feed(0, 0);
    return;
  }
  const Vec3 aim = route_.PointAt(route_.progress() + 1.5f);
  if (walker.screenRelative) {
    const engine::Vec2 towards = walker.ScreenInputFor(aim - p);
    Feed(towards.x, towards.y);
    return;
  }
  const float angle = DeltaAngle(yaw, YawOf(aim - p));
  const float forward = std::abs(angle) < 45 ? 1.0f : (std::abs(angle) < 100 ? 0.25f : 0.0f);
  Feed(angle / 25, forward);
}

// ---------------------------------------------------------------- driving

void Autopilot::Drive(CarController& car) {
  const Vec3 p = car.transform().position();
  const float yaw = car.transform().yaw();
  const float v = car.ForwardSpeed();
  engine::GameObject* goal = FindGoal({"CheckPoint"}, p);
  if (!goal) {
    HoldStill(v);
    SetState(Mode::Idle, "Autopilot: waiting for a checkpoint");
    return;
  }
  const Vec3 g = goal->transform.position();
  if (NeedsPlan(car, *goal)) PlanDrive(car, *goal, p, yaw);
  const float dt = engine::Time::deltaTime();
  const float toGoal = engine::GroundDistance(p, parkAt_);
  if (ShovedOutOfCheckpoint(toGoal)) return;
  const float progress = route_.Track(p);
  const float toGoalAlong = goalAlong_ - progress;
  if (InCheckpoint(toGoal, toGoalAlong)) {
    // Parked: hold it still until the checkpoint is taken away.
    SetState(Mode::Parked, StateAt("parked at checkpoint", g));
    HoldStill(v);
    return;
  }
  if (backUpLeft_ > 0) {
    BackUp(p, yaw, v, dt);
    return;
  }
  SetState(Mode::Driving, StateAt("driving to checkpoint", g));

  if (engine::GroundDistance(route_.PointAt(progress), p) > kOffRouteReplan) replan_ = true;
  const float speed = std::abs(v);
  const Vec3 aim = AimPoint(progress, speed);
  const float angle = DeltaAngle(yaw, YawOf(aim - p));
  const Vec3 forward = HeadingVector(yaw);
  if (RollBackIntoCheckpoint(p, yaw, v, toGoal, forward)) return;
  if (TurnRound(p, yaw, v, angle, dt)) {
    if (CheckStuck(p, kTrafficPatience * stuckSeconds)) {
      turningRound_ = false;
      BackUpToPlanAgain(p);
    }
    return;
  }

  // How fast: the cruise, what the corners ahead allow, stopping at the checkpoint, and what
  // is in front of the car.
  float want = RouteSpeed(angle, toGoal, toGoalAlong);
  want = std::min(want, TrafficSpeed(car, p, forward, aim, speed));
  // Waiting behind traffic is no progress either, but it is given longer: the way is
  // usually clear again after a moment.
  if (CheckStuck(p, want > kMovingWant ? stuckSeconds : kTrafficPatience * stuckSeconds)) {
    BackUpToPlanAgain(p);
    return;
  }
  float pedal = Pedal(want, v);
  float steer = PursuitSteer(car, p, aim, angle, speed);
  SteerOffBuildings(p, yaw, v, steer, pedal);
  Feed(steer, pedal);
}

void Autopilot::PlanDrive(const CarController& car, const engine::GameObject& goal, Vec3 p, float yaw) {
  const Vec3 g = goal.transform.position();
  RoadNetwork* roads = FindRoadNetwork();
  const double now = engine::Time::time();
  std::erase_if(blockedAt_, [now](const Blocked& b) { return now - b.at > kRememberBlockedSeconds; });
  std::vector<Vec3> avoid;
  for (const Blocked& b : blockedAt_) avoid.push_back(b.where);
  std::vector<Vec3> points = PlanRoadRoute(roads, p, yaw, g, laneOffset, avoid);
  // A checkpoint on the road is parked in on the car's own side of it, out of the way of
  // oncoming traffic; the zone is wider than the car's offset from its centre.
  parkAt_ = g;
  if (roads && points.size() >= 2 && roads->NearestEdgePoint(g).distance <= roads->roadWidth * 0.5f) {
    const Vec3 last = Normalized2(points.back() - points[points.size() - 2]);
    parkAt_ = g + RightOf(last) * laneOffset;
    points.back() = parkAt_;
  }
  goalAlong_ = Route(points).length();
  // The route runs on past the checkpoint, so the point it steers at never closes in on the
  // car (which would have it circling the checkpoint's centre); it stops by distance along.
  if (points.size() >= 2)
    points.push_back(points.back() + Normalized2(points.back() - points[points.size() - 2]) * kRoutePastGoal);
  Planned(car, goal, std::move(points));
  KeepBuildings(CollectBuildings());
  turningRound_ = false;
  if (mode_ == Mode::Parked) mode_ = Mode::Driving;
}

void Autopilot::HoldStill(float v) { Feed(0, v > kRollingSpeed ? -1.0f : (v < -kRollingSpeed ? 1.0f : 0.0f)); }

bool Autopilot::ShovedOutOfCheckpoint(float toGoal) {
  // Shoved well out of the checkpoint while waiting (traffic does that): drive back in.
  if (!(mode_ == Mode::Parked && toGoal > parkRadius + kShovedOut)) return false;
  mode_ = Mode::Driving;
  replan_ = true;
  return true;
}

bool Autopilot::InCheckpoint(float toGoal, float toGoalAlong) const {
  return mode_ == Mode::Parked || toGoal <= parkRadius || (toGoalAlong <= kParkedAlong && toGoal < kParkedNear);
}

void Autopilot::BackUp(Vec3 p, float yaw, float v, float dt) {
  backUpLeft_ -= dt;
  // Backing into a wall would only make it worse: stop short of it.
  if (NearBuilding(p, yaw, -1)) backUpLeft_ = 0;
  Feed(backUpSteer_, backUpLeft_ > 0 ? -kBackUpPedal : (v < -kRollingSpeed ? 1.0f : 0.0f));
  if (backUpLeft_ <= 0) replan_ = true;
}

Vec3 Autopilot::AimPoint(float progress, float speed) const {
  return route_.PointAt(progress + std::clamp(kAimBase + kAimPerSpeed * speed, kAimNearest, kAimFarthest));
}

void Autopilot::BackUpToPlanAgain(Vec3 p) {
  RememberBlocked(p);
  StartBackingUp(0, p);  // straight back: a car backing on full lock swings its tail into walls
}

bool Autopilot::RollBackIntoCheckpoint(Vec3 p, float yaw, float v, float toGoal, Vec3 forward) {
  // Close to the checkpoint but past it: roll back into it rather than drive round the block.
  if (!(toGoal < kOvershotRadius && Dot2(forward, parkAt_ - p) < 0 && std::abs(v) < kOvershotSpeed)) return false;
  if (CheckStuck(p, stuckSeconds)) {
    StartBackingUp(0, p);
    return true;
  }
  const float side = DeltaAngle(yaw + 180, YawOf(parkAt_ - p));
  Feed(std::clamp(-side / kRollBackSteerDegrees, -1.0f, 1.0f), v < -kCreepSpeed ? 0.0f : -kRollBackPedal);
  return true;
}

float Autopilot::RouteSpeed(float angle, float toGoal, float toGoalAlong) const {
  float want = cruiseSpeed;
  for (const Route::Corner& c : route_.CornersAhead(kCornerWindow)) {
    const float share = std::clamp((c.angle - kGentleCorner) / kCornerSpan, 0.0f, 1.0f);
    const float through = cruiseSpeed + (cornerSpeed - cruiseSpeed) * share;
    want = std::min(want, std::sqrt(through * through + 2 * comfortBraking * c.distance));
  }
  const float remaining = std::min(toGoalAlong, toGoal + kRouteOverStraight);
  want = std::min(want, std::max(kCreepSpeed, std::sqrt(2 * comfortBraking * std::max(0.0f, remaining - parkRadius))));
  if (std::abs(angle) > kAimAskew) want = std::min(want, kAskewSpeed);
  return want;
}

float Autopilot::TrafficSpeed(const CarController& car, Vec3 p, Vec3 forward, Vec3 aim, float speed) const {
  const float range = kWatchAhead + speed * speed / (2 * comfortBraking);
  // What lies beyond both looks below is left out, before a car's heading is worked out.
  const float reach = std::max(range + kCarHalfLength, kNoseReach + kCarHalfLength + kCarHalfWidth) + kNearSlack;
  auto beyond = [&](Vec3 at, float halfLength, float halfWidth) {
    const float within = reach + halfLength + halfWidth;
    return std::abs(at.x - p.x) > within || std::abs(at.z - p.z) > within;
  };
  std::vector<TrafficObstacle>& around = around_;
  around.clear();
  for (auto& r : ActiveList<TrafficCar>::All())
    if (!beyond(r->transform().position(), r->halfLength, r->halfWidth)) around.push_back(r->Footprint());
  for (auto& r : ActiveList<Pedestrian>::All())
    if (r->hasBody())
      if (const Vec3 at = r->transform().position(); !beyond(at, kPedestrianHalf, kPedestrianHalf))
        around.push_back({at, {0, 0, 1}, kPedestrianHalf, kPedestrianHalf, nullptr});
  const TrafficObstacle me{p, forward, kCarHalfLength, kCarHalfWidth, &car};
  // It watches the way it is about to go, not only straight ahead: in a turn, cars waiting at
  // the side of the junction are not in its way.
  const Vec3 going = Normalized2(aim - p);
  float free = FreeDistance(me, going, around, range, kTrafficMargin);
  // And its nose: whatever the car itself would touch a metre and a half on.
  const TrafficObstacle nose{p + forward * kNoseReach, forward, kCarHalfLength, kCarHalfWidth, &car};
  for (const TrafficObstacle& o : around)
    if (FootprintsOverlap(nose, o)) free = 0;
  const float room = free - kGapToKeep;
  return room > 0 ? std::sqrt(2 * comfortBraking * room) : 0.0f;
}

float Autopilot::Pedal(float want, float v) {
  const float error = want - v;
  if (want < kStopWant && std::abs(v) < kRollingSpeed) return 0;
  if (error > kSpeedUpError) return std::clamp(error / kGasPerError, kLeastGas, 1.0f);
  if (error < -kSlowDownError && v > kBrakeAbove) return std::clamp(error / kBrakePerError, -1.0f, -kLeastBrake);
  return 0;
}

float Autopilot::PursuitSteer(const CarController& car, Vec3 p, Vec3 aim, float angle, float speed) const {
  if (std::abs(angle) > kFullLockAngle) return Sign(angle);
  // Pure pursuit: the turn rate that puts the car on the aim point, as a share of full lock.
  const float reach = std::max(1.0f, engine::GroundDistance(aim, p));
  const float rolling = std::max(speed, 1.0f);
  const float yawRate = rolling * 2 * std::sin(angle * engine::kDegToRad) / reach * engine::kRadToDeg;
  return yawRate / std::max(1.0f, car.MaxYawRate(rolling));
}

void Autopilot::SteerOffBuildings(Vec3 p, float yaw, float v, float& steer, float& pedal) const {
  // A front corner about to touch a building: steer off it, gently, whatever the route says.
  if (!(v > 0)) return;
  const bool left = CornerNearBuilding(p, yaw, 1, -1), right = CornerNearBuilding(p, yaw, 1, 1);
  if (left == right) return;
  steer = left ? 1.0f : -1.0f;
  pedal = std::min(pedal, kPedalByWall);
}

bool Autopilot::NearBuilding(Vec3 p, float yaw, float direction) const {
  // The two corners at the car's nose (direction +1) or tail (-1), with a little room to spare.
  return CornerNearBuilding(p, yaw, direction, 1) || CornerNearBuilding(p, yaw, direction, -1);
}

bool Autopilot::CornerNearBuilding(Vec3 p, float yaw, float direction, float side, float reach) const {
  const Vec3 forward = HeadingVector(yaw);
  const Vec3 corner = p + forward * (direction * (kCarHalfLength + reach)) + RightOf(forward) * (side * kCarHalfWidth);
  return buildingsByX_.AnyHolds(corner);
}

bool Autopilot::TurnRound(Vec3 p, float yaw, float v, float angle, float dt) {
  // Facing away from the route at a crawl: a three-point turn, forward on full lock until the
  // kerb, back on the other lock, until the car points the right way.
  // Also when a wall is just ahead and the way lies off to one side: rolling on round the bend
  // would clip the wall's corner.
  const bool wallAhead = std::abs(angle) > 25 && std::abs(v) < 3 &&
                         (CornerNearBuilding(p, yaw, 1, 1, 2.5f) || CornerNearBuilding(p, yaw, 1, -1, 2.5f));
  if (!turningRound_ && !(std::abs(angle) > 110 && std::abs(v) < 2) && !wallAhead) return false;
  if (std::abs(angle) < 25) {
    turningRound_ = false;
    return false;
  }
  if (!turningRound_) {
    turningRound_ = true;
    turnGear_ = NearBuilding(p, yaw, 1) ? -1 : 1;
    gearTime_ = 0;
  }
  gearTime_ += dt;
  const bool blocked = NearBuilding(p, yaw, static_cast<float>(turnGear_));
  if ((blocked && gearTime_ > 0.3f) || gearTime_ > (turnGear_ > 0 ? 3.0f : 2.0f)) {
    turnGear_ = -turnGear_;
    gearTime_ = 0;
  }
  const float side = Sign(angle);
  // Reversing, the opposite lock swings the nose the same way.
  const bool rolling = turnGear_ > 0 ? v > 2.5f : v < -2.5f;
  Feed(turnGear_ > 0 ? side : -side, rolling ? 0.0f : 0.6f * static_cast<float>(turnGear_));
  return true;
}

// ---------------------------------------------------------------- flying

void Autopilot::Fly(HeliController& heli) {
  const Vec3 p = heli.transform().position();
  const float yaw = heli.transform().yaw();
  engine::GameObject* goal = FindGoal({"CheckPoint"}, p);
  if (!goal) {
    Feed(0, 0);
    SetState(Mode::Idle, "Autopilot: hovering, no checkpoint");
    return;
  }
  const Vec3 g = goal->transform.position();
  const float distance = engine::GroundDistance(p, g);
  const float angle = DeltaAngle(yaw, YawOf(g - p));
  if (distance <= kHoverRadius) {
    SetState(Mode::Hovering, StateAt("hovering over checkpoint", g));
    Feed(0, 0);
    return;
  }
  SetState(Mode::Flying, StateAt("flying to checkpoint", g));
  // Far out it turns to face the checkpoint and flies at it; close in it only edges forward or
  // back along its heading, so a small overshoot never starts it circling.
  const float ease = std::min(1.0f, distance / kHeliSlowRadius) * std::cos(angle * engine::kDegToRad);
  if (distance > 3) {
    Feed(angle / 30, std::abs(angle) < 60 ? std::max(ease, 0.1f) : 0.0f);
  } else {
    Feed(0, ease);
  }
}

}  // namespace kits
