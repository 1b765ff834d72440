/*
 * Puts the game's scenes into a test engine and lets tests open a mission, press its buttons and
 * read its objects by path. OpenEnv() comes first, then CloseObjective(); pause(), levels() and
 * controller() dereference what they find, so the scene must be loaded before them.
 */
#include "tests/scenes/env_fixture.h"

#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "game/pause.h"
#include "game/state/constant.h"
#include "kits/autopilot/autopilot.h"
#include "menus/level_controller.h"
#include "scenes/scene_registry.h"
#include "sdks/analytics_journal.h"

namespace rescue::testing {

SceneTest::SceneTest() { scenes::RegisterGameScenes(engine); }

SceneTest::~SceneTest() {
  // These switches are static and outlive this test's engine, so they are put back for the next
  // test.
  kits::Autopilot::SetEnabled(false);
  engine::Input::ReleaseAll();
  engine::Input::ClearVirtualAxes();
  engine::Physics::ResetLayerCollisions();
  engine::Resources::ClearOverrides();
}

void SceneTest::OpenEnv(int mode, int level) {
  // Selected before the load, so code that runs during it already sees this mission.
  Constant::SelectedMode = mode;
  LevelController::SelectedLevel = level;
  engine.LoadSceneNow("Env");
  Frames(1);
}

void SceneTest::CloseObjective() {
  EXPECT_TRUE(Press("objectiveWait/ObjectiveWait_Off"));
  Frames(1);
}

bool SceneTest::Active(std::string_view path) const {
  engine::GameObject* object = At(path);
  // A missing path fails the test here; otherwise EXPECT_FALSE(Active(...)) would pass on a
  // misspelt name.
  EXPECT_NE(object, nullptr) << "no object " << path;
  return object && object->activeInHierarchy();
}

bool SceneTest::Press(std::string_view path) {
  engine::GameObject* object = engine.FindPath(path, false, [](engine::GameObject& o) {
    auto* b = o.GetComponent<engine::Button>();
    return b && b->interactable;
  });
  EXPECT_NE(object, nullptr) << "no active button " << path;
  return object && object->GetComponent<engine::Button>()->Press();
}

Pause& SceneTest::pause() { return *engine.FindObjectOfType<Pause>(); }
LevelManager& SceneTest::levels() { return *engine.FindObjectOfType<LevelManager>(); }
GameController_& SceneTest::controller() { return *levels().gameController.Get(); }

std::string SceneTest::TextAt(std::string_view path) const {
  engine::GameObject* object = At(path);
  engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
  // The placeholder names the path, so a failed comparison shows which text was missing.
  return text ? text->text : "<no text at " + std::string(path) + ">";
}

}  // namespace rescue::testing
