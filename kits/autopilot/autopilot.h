#pragma once
// Plays the mission the way a person would, by feeding the "Horizontal" and "Vertical" input
// axes and nothing else: on foot it walks to the vehicle's entry zone (tag "EnterCar" or
// "EnterHeli"); in a car it drives the road network to the current checkpoint (tag
// "CheckPoint"), slows down, stops inside it and waits there until the checkpoint goes away; in
// the helicopter it flies straight to the checkpoint and hovers over it. Stuck with no
// progress for a few seconds, it backs up and plans again. One switch for the whole program
// (SetEnabled), so a scenario command or a test turns it on whatever scene is loaded. With the
// key driver (SetDriver) it plays the same way with the arrow keys only, pressed and released
// like a person's fingers and a fifth of a second late: the measure of whether a person can.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "kits/autopilot/boxes_by_x.h"
#include "kits/autopilot/key_fingers.h"
#include "kits/autopilot/route.h"
#include "kits/common/ground_math.h"
#include "kits/traffic/traffic_obstacle.h"

namespace kits {

class CarController;
class HeliController;
class PlayerWalker;

class Autopilot : public engine::Component {
 public:
  static void SetEnabled(bool on);
  static bool IsEnabled();
  // Analogue axes, or digital keys with a person's reaction time; one setting for the program.
  enum class Driver { Axes, Keys };
  static void SetDriver(Driver driver);
  static Driver driver();

  float cruiseSpeed = 12;
  float cornerSpeed = 5;       // through a right-angle turn
  float comfortBraking = 6;    // deceleration it plans with, units per second squared
  float laneOffset = 1;        // right of the road's centre line: clear of oncoming traffic and kerbs
  float parkRadius = 1;        // stops once the car's centre is this close to the checkpoint's
  float stuckSeconds = 3;
  float backUpSeconds = 1.5f;

  enum class Mode { Off, Idle, Walking, Driving, Parked, Flying, Hovering, BackingUp };
  Mode mode() const { return mode_; }
  // The last state line, as logged ("Autopilot: driving to checkpoint at (12.0, 40.0)").
  const std::string& stateLine() const { return stateLine_; }
  const Route& route() const { return route_; }

  void Update() override;
  void OnDisable() override;

 private:
  void Walk(PlayerWalker& walker);
  void Drive(CarController& car);
  // The phases of a drive, in the order Drive takes them.
  void PlanDrive(const CarController& car, const engine::GameObject& goal, engine::Vec3 p, float yaw);
  void HoldStill(float v);  // brakes to a stand without backing off
  bool ShovedOutOfCheckpoint(float toGoal);
  bool InCheckpoint(float toGoal, float toGoalAlong) const;
  void BackUp(engine::Vec3 p, float yaw, float v, float dt);
  engine::Vec3 AimPoint(float progress, float speed) const;  // where on the route it steers at
  void BackUpToPlanAgain(engine::Vec3 p);                    // remembering where it got stuck
  bool RollBackIntoCheckpoint(engine::Vec3 p, float yaw, float v, float toGoal, engine::Vec3 forward);
  float RouteSpeed(float angle, float toGoal, float toGoalAlong) const;
  float TrafficSpeed(const CarController& car, engine::Vec3 p, engine::Vec3 forward, engine::Vec3 aim,
                     float speed) const;
  static float Pedal(float want, float v);
  float PursuitSteer(const CarController& car, engine::Vec3 p, engine::Vec3 aim, float angle, float speed) const;
  void SteerOffBuildings(engine::Vec3 p, float yaw, float v, float& steer, float& pedal) const;
  void Fly(HeliController& heli);
  void Feed(float horizontal, float vertical);
  void Release();
  void SetState(Mode mode, const std::string& line);
  // "Autopilot: <what> at (x, z)", formatted again only when `what` or the point changes.
  const std::string& StateAt(const char* what, engine::Vec3 p);
  void KeepBuildings(std::vector<GroundBox> buildings);
  engine::GameObject* FindGoal(std::initializer_list<const char*> tags, engine::Vec3 near);
  bool NeedsPlan(const engine::Component& vehicle, const engine::GameObject& goal) const;
  void Planned(const engine::Component& vehicle, const engine::GameObject& goal, std::vector<engine::Vec3> points);
  // True when it should give up on the current approach: no metre gained for `patience`.
  bool CheckStuck(engine::Vec3 position, float patience);
  void StartBackingUp(float steer, engine::Vec3 at);
  void RememberBlocked(engine::Vec3 position);
  bool TurnRound(engine::Vec3 position, float yaw, float speed, float angle, float dt);
  bool NearBuilding(engine::Vec3 position, float yaw, float direction) const;
  bool CornerNearBuilding(engine::Vec3 position, float yaw, float direction, float side, float reach = 0.8f) const;

  Mode mode_ = Mode::Off;
  std::string stateLine_;
  bool feeding_ = false;
  KeyFingers fingers_;

  engine::Ref<engine::GameObject> goal_;
  float goalAge_ = 1e9f;
  engine::Ref<engine::Component> plannedFor_;
  engine::Ref<engine::GameObject> plannedGoal_;
  engine::Vec3 plannedGoalAt_{};
  bool replan_ = true;
  Route route_;
  float goalAlong_ = 0;  // where the goal is along route_, which runs on past it
  engine::Vec3 parkAt_{};  // where in the checkpoint the car stops
  bool turningRound_ = false;
  int turnGear_ = 1;
  float gearTime_ = 0;

  engine::Vec3 anchor_{};
  double anchorTime_ = 0;
  float backUpLeft_ = 0;
  float backUpSteer_ = 0;
  int backUps_ = 0;
  std::vector<GroundBox> buildings_;
  BoxesByX buildingsByX_;  // buildings_, for CornerNearBuilding's look-ups
  struct StateText {
    const char* what = nullptr;
    float x = 0, z = 0;
    std::string line;
  };
  StateText stateText_;
  mutable std::vector<TrafficObstacle> around_;  // TrafficSpeed's, kept for its room
  struct Blocked {
    engine::Vec3 where;
    double at;
  };
  std::vector<Blocked> blockedAt_;
  engine::Vec3 lastStuckAt_{1e9f, 0, 1e9f};
};

}  // namespace kits
