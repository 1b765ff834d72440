#include "scenes/scene_registry.h"

#include "engine/core/engine.h"

namespace rescue::scenes {

void RegisterGameScenes(engine::Engine&) {}

std::string FirstSceneName(const engine::Engine& engine) {
  for (const char* name : {"Splash", "MainMenu", "Env"})
    if (engine.HasScene(name)) return name;
  return {};
}

}  // namespace rescue::scenes
