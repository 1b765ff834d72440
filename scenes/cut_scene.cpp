#include "scenes/cut_scene.h"

#include <string>

#include "engine/render/render.h"
#include "engine/ui/ui_builder.h"
#include "game/cut_scene_messages.h"
#include "game/enemy_health_bar.h"
#include "game/start_cut_scene.h"
#include "menus/cross_promo_icons.h"
#include "scenes/cut_scene_script.h"
#include "scenes/paint.h"
#include "scenes/persistent_objects.h"

namespace rescue::scenes {

using engine::Color;
using engine::GameObject;

namespace {

// The cross promotion's icons live on across scene loads, and the main menu that opens the cut
// scene leaves them up; the cut scene is none of the screens they belong to, so it takes them
// off. The menu it hands back to puts them up again.
class HouseIconsOff : public engine::Component {
 public:
  void Start() override { CrossPromoIcons::Hide(); }
};

}  // namespace

void BuildCutScene(engine::Scene& scene) {
  AddPersistentObjects(scene);
  auto& gate = scene.CreateObject("StartCutScene").AddComponent<StartCutScene>();
  gate.gameObject().AddComponent<HouseIconsOff>();

  GameObject& set = scene.CreateObject("Street");
  PaintedChild(set, "Ground", {0, -1, 0}, engine::Shape::Box, {120, 80}, {0.42f, 0.5f, 0.36f, 1}, -30);
  PaintedChild(set, "Road", {0, -0.5f, 0}, engine::Shape::Box, {120, 8}, {0.23f, 0.24f, 0.26f, 1}, -20);
  PaintedChild(set, "Wreck", {6, 0, 1}, engine::Shape::Box, {2, 4}, {0.4f, 0.4f, 0.45f, 1}, 2, "CRASH");
  PaintedChild(set, "Fire", {8, 0, 3}, engine::Shape::Circle, {3, 3}, {1, 0.45f, 0.1f, 1}, 1);

  GameObject& ambulance = PaintedChild(set, "ambulance", {-45, 0, -2}, engine::Shape::Car, {2, 4.2f}, Color::White(), 3, "+");
  ambulance.transform.SetYaw(90);  // facing east, the way it drives

  // The bystander who runs off when the enemies come, and the enemies themselves.
  GameObject& character = PaintedChild(set, "characterDisable", {4, 0, 6}, engine::Shape::Walker, {1.1f, 1.1f},
                                {0.2f, 0.55f, 0.95f, 1}, 4);
  GameObject& pose = character.CreateChild("tPose");
  GameObject& enemies = scene.CreateObject("enemieEnable");
  for (int i = 0; i < 4; ++i) {
    GameObject& enemy = PaintedChild(enemies, "Enemy_" + std::to_string(i), {12.0f + 2.5f * i, 0, 7.0f - 2.0f * (i % 2)},
                              engine::Shape::Walker, {1.1f, 1.1f}, {0.75f, 0.15f, 0.15f, 1}, 4);
    auto& bar = enemy.AddComponent<EnemyHealthBar_>();
    bar.healthImg = &PaintedChild(enemy, "healthImg", {12.0f + 2.5f * i, 0, 8.2f - 2.0f * (i % 2)}, engine::Shape::Box,
                           {1, 0.2f}, {0.2f, 0.9f, 0.3f, 1}, 5);
  }
  enemies.SetActive(false);

  auto& hooks = scene.CreateObject("CutSceneMessages").AddComponent<CutSceneMessages>();
  hooks.tPose = &pose;
  hooks.enemieEnable = &enemies;
  hooks.characterDisable = &character;

  GameObject& camera = scene.CreateObject("Camera");
  camera.transform.SetPosition({-5, 40, 0});
  camera.AddComponent<engine::Camera>().viewHeight = 50;

  GameObject& ui = engine::UiCanvas(scene, "CutSceneUI");
  engine::Text& caption = engine::UiText(ui, "caption", "", {0.5f, 1}, {0, -80}, {1000, 50}, 32);

  auto& script = scene.CreateObject("CutSceneScript").AddComponent<CutSceneScript>();
  script.gate = &gate;
  script.messages = &hooks;
  script.ambulance = &ambulance;
  script.caption = &caption;
  script.from = ambulance.transform.position();
  script.to = {0, 0, -2};
}

}  // namespace rescue::scenes
