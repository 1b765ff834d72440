/*
 * Builds the object tree of every level of one mode, hidden, from the level table. BuildLevels
 * runs the helpers for each level in turn, and they meet in that level's GameController_, which
 * collects pointers to the vehicle, its camera, the checkpoints and the parked truck. The order
 * matters: the camera and arrow need the vehicle, and the arrow also needs the checkpoints, whose
 * first marker it points at. The finished level, vehicle and camera go into three lists that share
 * one index.
 */
#include "scenes/env_levels.h"

#include <string>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/counter_check_point.h"
#include "game/destroyer_to_rock.h"
#include "game/followarrow.h"
#include "game/game_controller.h"
#include "game/gamecomplete_script.h"
#include "game/state/shared_names.h"
#include "game/stone_genrator.h"
#include "kits/camera/follow_camera.h"
#include "kits/car/car_controller.h"
#include "kits/heli/heli_controller.h"
#include "kits/layers.h"
#include "scenes/level_start_point.h"

#include "scenes/paint.h"
#include "scenes/vehicle_looks.h"

namespace rescue::scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// A car's checkpoint is a lay-by along the road (local z), a helicopter's a square wider than
// its rotor.
constexpr float kCarZoneAcross = 5;
constexpr float kCarZoneAlong = 7;
constexpr float kHeliZone = 9;
// Side of the square entry trigger and also the diameter of the disc painted on it, so the
// trigger's corners reach a little past the disc.
constexpr float kEntrySize = 2.4f;

// Uses world position and yaw, so the pose in the table holds wherever the parent stands.
GameObject& Placed(GameObject& parent, std::string name, const GroundPose& at) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform.SetPosition(at.Position());
  o.transform.SetYaw(at.yaw);
  return o;
}

// The box belongs to the object, so it turns with the yaw given by Placed: width runs across,
// depth along its heading.
engine::BoxCollider& Zone(GameObject& o, float width, float depth) {
  o.layer = kits::layers::Triggers;
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.size = {width, 1, depth};
  box.isTrigger = true;
  return box;
}

// The player's own colour on top of the chosen paint: a glow, a roof light bar and a bonnet
// stripe that no traffic car has.
constexpr Color kPlayerAccent{1, 0.42f, 0.08f, 1};

// A car or helicopter in the mode's shared paint.
engine::ShapeRenderer& PaintVehicle(GameObject& o, int mode, const VehicleMaterials& materials) {
  engine::ShapeRenderer& r = mode == 0 ? Paint(o, engine::Shape::Car, {2, 4.2f}, {0.96f, 0.96f, 0.96f, 1}, 3)
                                       : Paint(o, engine::Shape::Helicopter, {4.6f, 8}, {0.35f, 0.42f, 0.3f, 1}, 7);
  // Share the pointer, never a copy: the dresser changes the texture on this very material, and a
  // copied one would keep the first vehicle's paint.
  r.material = materials.For(mode);
  r.accent = kPlayerAccent;
  return r;
}

// CounterCheckPoint has to be on the vehicle before AddArrow runs, which fetches it and uses the
// result without a null test.
GameObject& Vehicle(GameObject& level, int mode, const LevelData& data, const EnvUi& ui, const VehicleMaterials& materials) {
  GameObject& player = Placed(level, "player", data.vehicle);
  if (mode == 0) {
    // The kit's car as it comes: rounded corners, and a pedal points it from a standstill.
    kits::CarController::AddTo(player);
  } else {
    // Only the helicopter is handed its on-screen controls here, and only it gets HeliHeight.
    kits::HeliController::AddTo(player).controlCanvas = ui.heliCanvas;
    player.AddComponent<HeliHeight>();
  }
  PaintVehicle(player, mode, materials);
  player.AddComponent<CounterCheckPoint>();
  player.AddComponent<GamecompleteScript>();
  return player;
}

// The vehicle pulled in at the last checkpoint, shown instead of the player's vehicle by the
// level's ClickEvent.
GameObject& AnimTruck(GameObject& level, int mode, const LevelData& data, const VehicleMaterials& materials) {
  // back() requires at least one checkpoint in the level's data.
  GameObject& truck = Placed(level, "animTruck", data.checkpoints.back());
  PaintVehicle(truck, mode, materials);
  truck.SetActive(false);
  return truck;
}

void AddVehicleCamera(GameController_& controller, GameObject& level, int mode, GameObject& vehicle) {
  GameObject& object = level.CreateChild(mode == 0 ? "rcCamera" : "heliCamera");
  auto& camera = object.AddComponent<engine::Camera>();
  // Above the on-foot camera, whose depth is 1.
  camera.depth = 2;
  camera.viewHeight = mode == 0 ? 70.0f : 95.0f;
  auto& follow = object.AddComponent<kits::FollowCamera>();
  follow.target = &vehicle;
  follow.height = 40;
  follow.lookAheadSeconds = 0.6f;
  follow.maxLookAhead = 14;
  object.SetActive(false);
  (mode == 0 ? controller.rcCamera : controller.heliCamera) = &object;
}

// Fills the controller's list in table order, which is also the numbering: entry 0 becomes
// CheckPoint_1 with the label P1. Only that one starts active; the later ones are built hidden.
void Checkpoints(GameController_& controller, GameObject& level, int mode, const LevelData& data) {
  const float across = mode == 0 ? kCarZoneAcross : kHeliZone;
  const float along = mode == 0 ? kCarZoneAlong : kHeliZone;
  for (std::size_t i = 0; i < data.checkpoints.size(); ++i) {
    GameObject& checkpoint = Placed(level, "CheckPoint_" + std::to_string(i + 1), data.checkpoints[i]);
    checkpoint.tag = names::kTagCheckPoint;
    Zone(checkpoint, across, along);
    // The marker first: its colour shows the parking state.
    GameObject& marker = checkpoint.CreateChild("marker");
    std::string label = "P";
    label += std::to_string(i + 1);
    // Painted at the trigger's own size, 5 by 7 for a car or 9 by 9 for a helicopter, so what the
    // player sees is the area that counts.
    Paint(marker, engine::Shape::Box, {across, along}, Color::White(), -8, std::move(label));
    marker.AddComponent<ParkingRing>();
    checkpoint.SetActive(i == 0);
    controller._checkpoints.push_back(&checkpoint);
  }
  // Must equal the length of _checkpoints, so it is taken from the same list the loop went
  // through.
  controller.givenCheckPoints = static_cast<int>(data.checkpoints.size());
}

// Call after Vehicle and Checkpoints, since it reads what both have built.
void AddArrow(GameObject& vehicle, int mode, const GameController_& controller) {
  GameObject& arrow = vehicle.CreateChild("Arrow");
  Paint(arrow, engine::Shape::Arrow, {1.8f, 2.6f}, {1, 0.85f, 0.1f, 1}, 8);
  auto& follow = arrow.AddComponent<followarrow>();
  // Both radii exceed half the vehicle's length: 4.2 against 2.1 for the car, 6.5 against 4 for
  // the helicopter.
  arrow.AddComponent<ArrowBeside>().radius = mode == 0 ? 4.2f : 6.5f;
  // Child 0 is the marker, which Checkpoints creates before any other child. Without checkpoints
  // the target stays unset.
  if (!controller._checkpoints.empty()) follow.target_Level_1 = controller._checkpoints.front()->Child(0);
  vehicle.GetComponent<CounterCheckPoint>()->Arrow = &arrow;
}

void Hazards(GameObject& level, const LevelData& data) {
  int n = 0;
  for (const HazardData& h : data.hazards) {
    GameObject& hazard = Placed(level, "Hazard_" + std::to_string(++n), h.at);
    hazard.tag = names::kTagGameOver;
    auto& box = hazard.AddComponent<engine::BoxCollider>();
    box.size = {h.width, 1, h.depth};
    // A mast is an ordinary collider that stops the vehicle; a fire is a trigger that can be
    // entered. Both carry the game-over tag.
    box.isTrigger = !h.solid;
    // A fire is a round blaze; a mast a solid block.
    Paint(hazard, h.solid ? engine::Shape::Box : engine::Shape::Circle, {h.width, h.depth},
          h.solid ? Color{0.55f, 0.1f, 0.1f, 1} : Color{1, 0.45f, 0.1f, 1},
          h.solid ? 9 : -6, h.solid ? "MAST" : "FIRE");
  }
}

// A name plus a function that fits out a new stone. The function captures nothing, so it can be
// run long after the level was built.
ObjectTemplate StoneRecipe() {
  return {"Stone", [](GameObject& stone) {
            stone.tag = names::kTagGameOver;
            auto& body = stone.AddComponent<engine::Rigidbody>();
            body.mass = 300;
            stone.AddComponent<engine::CircleCollider>().radius = 0.9f;
            // The drawn diameter of 1.8 is twice the collider's radius of 0.9; change them
            // together.
            Paint(stone, engine::Shape::Circle, {1.8f, 1.8f}, {0.45f, 0.42f, 0.4f, 1}, 2);
            stone.AddComponent<DestroyerToRock>();
          }};
}

void Stones(GameObject& level, const LevelData& data) {
  // Rockfall is optional, and a level without it gets no generator at all.
  if (!data.stones) return;
  GameObject& source = Placed(level, "StoneGenrator", data.stones->at);
  Paint(source, engine::Shape::Box, {4, 2}, {0.4f, 0.3f, 0.2f, 1}, -7, "ROCKFALL");
  auto& generator = source.AddComponent<StoneGenrator>();
  generator.stone = StoneRecipe();
  generator.stonePosition = &source.CreateChild("stonePosition");
  generator.stoneGenratTiming = data.stones->interval;
}

void Pickups(GameObject& level, const LevelData& data) {
  int n = 0;
  for (const PickupData& p : data.pickups) {
    // Any tag other than health is named, coloured and labelled as a sword, yet the pickup keeps
    // the tag from the table.
    const bool health = p.tag == names::kTagHealth;
    // One counter serves both kinds: health, sword, health gives HealthPack_1, Sword_2,
    // HealthPack_3.
    GameObject& pickup = Placed(level, (health ? "HealthPack_" : "Sword_") + std::to_string(++n), p.at);
    pickup.tag = p.tag;
    pickup.AddComponent<engine::BoxCollider>().size = {0.8f, 1, 0.8f};
    Paint(pickup, engine::Shape::Box, {0.8f, 0.8f}, health ? Color{0.9f, 0.15f, 0.2f, 1} : Color{0.75f, 0.75f, 0.8f, 1},
          1, health ? "+" : "/");
  }
}

}  // namespace

EnvLevels BuildLevels(engine::Scene& scene, int mode, const LevelTable& table, const EnvUi& ui, const OnFoot& onFoot,
                      const VehicleMaterials& materials) {
  EnvLevels out;
  GameObject& list = scene.CreateObject(mode == 0 ? "Mode0Levels" : "Mode1Levels");
  // Levels count from 1 while the returned lists count from 0, so Level_3 sits at index 2.
  for (int number = 1; number <= table.LevelCount(mode); ++number) {
    // Lives for this one pass of the loop, so helpers must copy values out and not keep references
    // to it.
    const LevelData data = table.Level(mode, number);
    GameObject& level = list.CreateChild("Level_" + std::to_string(number));
    // Hidden before anything is added, so the whole tree is put together under an inactive object.
    level.SetActive(false);

    auto& controller = level.AddComponent<GameController_>();
    controller.gameTimer = data.countdown;
    controller.rewardCash = data.reward;
    controller.timerText = ui.timerText;
    controller.rewardTxt = ui.rewardTxt;
    controller.img1 = ui.img1;
    controller.img2 = ui.img2;
    controller.img3 = ui.img3;
    controller.animationbtn = ui.animationbtn;

    auto& start = level.AddComponent<LevelStartPoint>();
    // All levels of the mode share this one walker and its camera; only the starting pose differs
    // from level to level.
    start.onFootPlayer = onFoot.player;
    start.onFootCamera = onFoot.follow;
    start.position = data.playerStart.Position();
    start.yaw = data.playerStart.yaw;

    GameObject& vehicle = Vehicle(level, mode, data, ui, materials);
    controller.player = &vehicle;
    AddVehicleCamera(controller, level, mode, vehicle);
    GameObject& entry = Placed(level, "vehicleEntry", data.entry);
    entry.tag = mode == 0 ? names::kTagEnterCar : names::kTagEnterHeli;
    Zone(entry, kEntrySize, kEntrySize);
    Paint(entry, engine::Shape::Circle, {kEntrySize, kEntrySize}, {0.2f, 0.9f, 0.4f, 1}, 2, "IN");
    Checkpoints(controller, level, mode, data);
    controller.animTruck = &AnimTruck(level, mode, data, materials);
    AddArrow(vehicle, mode, controller);
    Hazards(level, data);
    Stones(level, data);
    Pickups(level, data);

    out.levels.push_back(&level);
    out.vehicles.push_back(&vehicle);
    // Picks by the same mode test as AddVehicleCamera, which sets only one of the two pointers.
    out.cameras.push_back(mode == 0 ? controller.rcCamera : controller.heliCamera);
  }
  return out;
}

}  // namespace rescue::scenes
