#pragma once
// The game's own scenes in a test engine: a fresh stored-settings store in a temporary data
// folder, the scenes registered as the app registers them, and the shared switches (selection,
// autopilot, layer table, resource overrides) put back after each test.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/settings/settings_store.h"
#include "tests/game/fresh_game_state.h"
#include "tests/support/engine_fixture.h"

namespace rescue {
class GameController_;
class LevelManager;
class Pause;
}  // namespace rescue

namespace rescue::testing {

class SceneTest : public EngineTest, protected FreshGameState {
 protected:
  SceneTest();
  ~SceneTest() override;

  // Selects the mission and loads "Env" (its first frame runs).
  void OpenEnv(int mode, int level);
  // Closes the objective by its button and runs a frame: the level starts.
  void CloseObjective();

  engine::GameObject* At(std::string_view path) const { return engine.FindPath(path, true); }
  bool Active(std::string_view path) const;
  bool Press(std::string_view path);
  Pause& pause();
  LevelManager& levels();
  GameController_& controller();
  std::string TextAt(std::string_view path) const;
};

}  // namespace rescue::testing
