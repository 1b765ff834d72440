/*
 * Creates the walking player of a mode with its camera, and the crowds in the city's parks.
 * BuildOnFoot returns plain pointers into a hidden tree, which the level builder and the camera
 * list then use. BuildCrowd spawns one group per park, all under a single "walkers" object, so one
 * crowd object holds the whole mode's crowd.
 */
#include "scenes/env_on_foot.h"

#include <string>

#include "engine/render/render.h"
#include "game/health_up_script.h"
#include "game/player_trigger.h"
#include "kits/camera/follow_camera.h"
#include "kits/walker/player_walker.h"
#include "kits/walker/walker_group.h"
#include "scenes/city.h"

namespace rescue::scenes {

using engine::GameObject;

OnFoot BuildOnFoot(engine::Scene& scene, int mode) {
  OnFoot out;
  out.root = &scene.CreateObject(mode == 0 ? "thirdPersonData1" : "thirdPersonData2");
  // Hiding the root also hides the player and the camera made beneath it.
  out.root->SetActive(false);

  out.player = &out.root->CreateChild("Player");
  // Walks where the player presses on screen; the on-foot camera keeps north up.
  kits::PlayerWalker::AddTo(*out.player).screenRelative = true;
  out.player->AddComponent<PlayerTrigger>();
  out.player->AddComponent<HealthUp_Script>();
  auto& body = out.player->AddComponent<engine::ShapeRenderer>();
  body.shape = engine::Shape::Walker;
  body.size = {1.5f, 1.5f};
  body.color = mode == 0 ? engine::Color{0.2f, 0.55f, 0.95f, 1} : engine::Color{0.35f, 0.45f, 0.25f, 1};
  body.order = 4;
  body.label = "YOU";

  out.camera = &out.root->CreateChild("thirdPersonCamera");
  auto& camera = out.camera->AddComponent<engine::Camera>();
  camera.viewHeight = 45;
  camera.depth = 1;
  // Kept in the result because each level's start point is given this follower along with the
  // player.
  out.follow = &out.camera->AddComponent<kits::FollowCamera>();
  out.follow->target = out.player;
  out.follow->lookAheadSeconds = 0.2f;
  return out;
}

GameObject& BuildCrowd(engine::Scene& scene, int mode) {
  GameObject& group = scene.CreateObject(mode == 0 ? "civiliansWalk" : "soldiersWalk");
  // First child: where the crowd gathers; second child: the walkers themselves.
  GameObject& areas = group.CreateChild("gatherings");
  // Must stay the second child, so add any further children after it.
  GameObject& walkers = group.CreateChild("walkers");
  // Numbers the parks for the area names, the walkers' name prefixes and the seeds.
  int park = 0;
  for (const engine::Vec3& centre : city::OpenBlocks(city::BlockUse::Park)) {
    areas.CreateChild("park_" + std::to_string(park)).transform.SetPosition(centre);
    kits::WalkerGroupOptions options;
    options.namePrefix = std::string(mode == 0 ? "Civilian_" : "Soldier_") + std::to_string(park);
    // Inside the park with room to spare: the crowds stay off the roads.
    options.spawnRadius = 8;
    options.areaRadius = 5;
    options.color = mode == 0 ? engine::Color{0.9f, 0.75f, 0.55f, 1} : engine::Color{0.3f, 0.38f, 0.2f, 1};
    // Gives each crowd its own seed: park 2 of mode 1 gets 11 + 14 + 101 = 126. Parks differ by
    // multiples of 7 and 101 is not one, so the two modes never share a seed.
    options.seed = static_cast<std::uint32_t>(11 + 7 * park + 101 * mode);
    kits::WalkerGroup::Spawn(walkers, kWalkersPerPark, centre, options);
    ++park;
  }
  return group;
}

}  // namespace rescue::scenes
