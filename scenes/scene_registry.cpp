/*
 * Ties each scene name to the function that builds it and picks the opening scene by asking the
 * engine which names it knows, so registration has to come first.
 */
#include "scenes/scene_registry.h"

#include "engine/core/engine.h"
#include "scenes/cut_scene.h"
#include "scenes/env_scene.h"
#include "scenes/kavo_demo_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/splash_scene.h"

namespace rescue::scenes {

void RegisterGameScenes(engine::Engine& engine) {
  engine.RegisterScene(kSplashScene, BuildSplashScene);
  engine.RegisterScene(kMainMenuScene, BuildMainMenuScene);
  engine.RegisterScene(kEnvScene, BuildEnvScene);
  engine.RegisterScene(kCutScene, BuildCutScene);
  engine.RegisterScene(kKavoDemoScene, BuildKavoDemoScene);
}

std::string FirstSceneName(const engine::Engine& engine) {
  // The order is the preference: with only MainMenu and Env registered, the answer is MainMenu.
  for (const char* name : {"Splash", "MainMenu", "Env"})
    if (engine.HasScene(name)) return name;
  return {};
}

}  // namespace rescue::scenes
