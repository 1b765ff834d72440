#include "scenes/env_scene.h"

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/settings/prefs.h"
#include "engine/ui/ui.h"
#include "game/ball_controller.h"
#include "game/level_manager.h"
#include "game/pause.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "game/state/shared_names.h"
#include "kits/autopilot/autopilot.h"
#include "kits/camera/follow_camera.h"
#include "kits/layers.h"
#include "kits/minimap/mini_map.h"
#include "kits/traffic/traffic_spawner.h"
#include "scenes/autoplay_director.h"
#include "scenes/banner_cover.h"
#include "scenes/city.h"
#include "scenes/env_dressing.h"
#include "scenes/env_levels.h"
#include "scenes/env_on_foot.h"
#include "scenes/env_ui.h"
#include "scenes/level_table.h"
#include "scenes/mini_map_level.h"
#include "scenes/persistent_objects.h"

namespace rescue::scenes {

using engine::GameObject;

namespace {

// The view over the whole city while the objective is open; also where traffic gathers.
GameObject& OverviewCamera(engine::Scene& scene) {
  GameObject& object = scene.CreateObject("isCamEnable");
  object.transform.SetPosition({0, 80, 0});
  auto& camera = object.AddComponent<engine::Camera>();
  camera.viewHeight = 270;
  return object;
}

void Balls(engine::Scene& scene) {
  GameObject& balls = scene.CreateObject("Balls");
  int n = 0;
  for (const engine::Vec3& park : city::OpenBlocks(city::BlockUse::Park)) {
    GameObject& ball = balls.CreateChild("ball_" + std::to_string(n++));
    ball.transform.SetPosition(park + engine::Vec3{3, 0, -2});
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.mass = 0.5f;
    body.drag = 0.8f;
    auto& circle = ball.AddComponent<engine::CircleCollider>();
    circle.radius = 0.35f;
    circle.bounciness = 0.6f;
    auto& shape = ball.AddComponent<engine::ShapeRenderer>();
    shape.shape = engine::Shape::Circle;
    shape.size = {0.7f, 0.7f};
    shape.color = {0.95f, 0.95f, 0.95f, 1};
    shape.order = 1;
    ball.AddComponent<ballController>();
  }
}

// The mini-map follows the vehicle of the level played ("LevelNo", which the level set-up keeps
// in step), among the vehicles of the mode being played.
// Where the HUD's top bar ends on the canvas (scenes/env_ui.cpp).
constexpr float kHudBarBottom = 80;

kits::MiniMap& AddMiniMap(const EnvLevels& mode0, const EnvLevels& mode1, LevelManager& levels) {
  kits::MiniMap& map = kits::MiniMap::Create(nullptr, "MiniMap");
  // Drawn with the world, under the UI canvas: an open panel's backdrop dims it with the rest,
  // and it sits below the HUD's top bar rather than under it.
  map.gameObject().GetComponent<engine::Canvas>()->sortOrder = -1;
  if (engine::GameObject* panel = map.gameObject().FindChild("MapPanel"))
    if (auto* r = panel->GetComponent<engine::RectTransform>()) r->anchoredPosition.y = kHudBarBottom + 10 + map.panelSize / 2;
  map.markers = Constant::SelectedMode == 0 ? mode0.vehicles : mode1.vehicles;
  map.index = Constant::LevelIndex(engine::Prefs::GetInt(keys::kLevelNo, 0));
  map.worldRadius = 80;
  auto& follow = map.gameObject().AddComponent<MiniMapLevel>();
  follow.levels = &levels;
  follow.map = &map;
  return map;
}

// Every camera of a mission knows the HUD over its view: the top bar, the hint lines, the
// mission's name, the mini-map, the on-screen pads and the ad banner while one shows. Its
// follower keeps what it follows (and, for a vehicle, the current checkpoint) out from under
// them, and the place names keep clear. The clearance reckons with a north-up view, which every
// camera of the game keeps: none of them turns with what it follows (`followYaw` stays off).
void KeepHudClear(const std::vector<GameObject*>& cameras, bool vehicles, const EnvUi& ui, GameObject& uiRoot,
                  kits::MiniMap& map, GameObject& banner) {
  std::vector<engine::Ref<GameObject>> covers{&banner};
  for (const char* name : {"hud", "hintLine", "levelName", "animationbtn"})
    if (GameObject* o = uiRoot.FindChild(name)) covers.push_back(o);
  if (GameObject* panel = map.gameObject().FindChild("MapPanel")) covers.push_back(panel);
  for (GameObject* canvas : {ui.rccCanvas, ui.heliCanvas})
    if (canvas)
      for (int i = 0; i < canvas->ChildCount(); ++i) covers.push_back(canvas->Child(i));
  for (GameObject* camera : cameras) {
    if (auto* eye = camera ? camera->GetComponent<engine::Camera>() : nullptr) eye->coveredBy = covers;
    if (auto* follow = camera ? camera->GetComponent<kits::FollowCamera>() : nullptr; follow && vehicles)
      follow->goalTag = names::kTagCheckPoint;
  }
}

}  // namespace

LevelSetUp BuildLevelSetUp(engine::Scene& scene, const EnvUi& ui, const LevelSetUpParts& parts) {
  const LevelTable table = LevelTable::Load();
  GameObject& managerObject = scene.CreateObject("LevelManager");
  auto& levels = managerObject.AddComponent<LevelManager>();
  const VehicleMaterials materials = AddVehicleDresser(scene);
  AddCharacterDresser(*parts.onFoot1.player);
  AddCharacterDresser(*parts.onFoot2.player);
  const EnvLevels mode0 = BuildLevels(scene, 0, table, ui, parts.onFoot1, materials);
  const EnvLevels mode1 = BuildLevels(scene, 1, table, ui, parts.onFoot2, materials);
  levels.trafficSpawner = parts.trafficSpawner;
  levels.cameras = {parts.overview, parts.onFoot1.camera, parts.onFoot2.camera};
  levels.cameras.insert(levels.cameras.end(), mode0.cameras.begin(), mode0.cameras.end());
  levels.cameras.insert(levels.cameras.end(), mode1.cameras.begin(), mode1.cameras.end());
  levels.thirdPersonData1 = parts.onFoot1.root;
  levels.thirdPersonData2 = parts.onFoot2.root;
  levels.civiliansWalk = parts.civilians;
  levels.soldiersWalk = parts.soldiers;
  levels.rccCanvas = ui.rccCanvas;
  levels.heliCanvas = ui.heliCanvas;
  levels.LevelList = mode0.levels;
  levels.LevelsList2 = mode1.levels;
  return {&levels, mode0, mode1};
}

void BuildEnvScene(engine::Scene& scene) {
  kits::SetUpLayers();
  AddPersistentObjects(scene);
  city::BuildCity(scene);
  GameObject& overview = OverviewCamera(scene);
  const OnFoot onFoot1 = BuildOnFoot(scene, 0);
  const OnFoot onFoot2 = BuildOnFoot(scene, 1);
  GameObject& civilians = BuildCrowd(scene, 0);
  GameObject& soldiers = BuildCrowd(scene, 1);
  Balls(scene);
  const EnvUi ui = BuildEnvUi(scene, &overview);

  GameObject& spawnerObject = scene.CreateObject("trafficSpawner");
  auto& spawner = spawnerObject.AddComponent<kits::TrafficSpawner>();
  spawner.maxCars = kTrafficCars;
  // From the middle of the city these reach every road, and no car ever leaves the town.
  spawner.spawnRadius = 160;
  spawner.despawnRadius = 200;

  const LevelSetUp setUp =
      BuildLevelSetUp(scene, ui, {&overview, onFoot1, onFoot2, &civilians, &soldiers, &spawnerObject});
  LevelManager& levels = *setUp.manager;
  const EnvLevels& mode0 = setUp.mode0;
  const EnvLevels& mode1 = setUp.mode1;

  kits::MiniMap& map = AddMiniMap(mode0, mode1, levels);
  GameObject& banner = BannerCover::Create(scene);
  KeepHudClear(mode0.cameras, true, ui, ui.pause->gameObject(), map, banner);
  KeepHudClear(mode1.cameras, true, ui, ui.pause->gameObject(), map, banner);
  KeepHudClear({&overview, onFoot1.camera, onFoot2.camera}, false, ui, ui.pause->gameObject(), map, banner);

  scene.CreateObject("Autopilot").AddComponent<kits::Autopilot>();
  auto& director = scene.CreateObject("AutoplayDirector").AddComponent<AutoplayDirector>();
  director.buttons = {ui.objectiveButton, ui.notificationButton, ui.notification1Button};
}

}  // namespace rescue::scenes
