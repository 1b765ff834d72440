/*
 * Asks the engine whether a scene is registered before loading it; the false result lets a caller
 * such as Pause::Home take its loading picture down again.
 */
#include "game/scene_loading.h"

#include <string>

#include "engine/app/log.h"
#include "engine/core/engine.h"

namespace rescue {

bool LoadSceneIfRegistered(std::string_view sceneName, std::string_view caller) {
  auto& engine = engine::Engine::Current();
  if (!engine.HasScene(sceneName)) {
    engine::Log::Warning(std::string(caller) + ": there is no scene \"" + std::string(sceneName) +
                         "\" to go to; staying in " + engine.activeSceneName());
    return false;
  }
  engine.LoadScene(sceneName);
  return true;
}

}  // namespace rescue
