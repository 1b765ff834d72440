#pragma once
// A stored-settings store on a fresh data folder, the shared selection state reset, and a
// gameplay scene without the city and the traffic: the players on foot, the crowds, the panels and
// the HUD on "UI" and the level set-up with both modes' levels, all from the gameplay scene's own
// builders (scenes/env_ui.h, scenes/env_levels.h), a sound player and the maker's ads manager, log
// gate and analytics manager.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/settings/settings_store.h"
#include "tests/game/fresh_game_state.h"
#include "tests/support/engine_fixture.h"

namespace rescue {
class GameController_;
class LevelManager;
class Pause;
}  // namespace rescue

namespace rescue::testing {

// What a case changes on the scene as built: the countdown and reward are written onto every
// level's controller, so that a case does not hang on the level table's tuning.
struct MissionSetup {
  bool mode1Levels = true;  // false: the level manager's mode-1 list is emptied
  float countdown = 100;
  int reward = 200;
  bool soundPlayer = true;
  std::function<void()> beforeFirstFrame;  // runs once the scene is loaded and awake
};

// Fills `scene` with the gameplay scene's objects.
void BuildMissionScene(engine::Scene& scene, const MissionSetup& setup);

class GameTest : public EngineTest, protected FreshGameState {
 protected:

  // Events forwarded to both stand-in analytics networks since the fixture started.
  static int Events(std::string_view name);
  static int Played(engine::AudioEvent::Kind kind, const std::string& clip);
};

class MissionTest : public GameTest {
 protected:
  // Registers "Env" (the mission scene), selects the mission, loads "Env" and runs its first
  // frame. There is no "MainMenu" here: the way back to the real menus is tested with the game's
  // own scenes (tests/scenes).
  void LoadMission(int mode, int level, const MissionSetup& setup = {});
  // Closes the objective (its button) and runs one frame, so that the level's controller starts.
  void StartLevel();
  void StartMission(int mode, int level, const MissionSetup& setup = {}) {
    LoadMission(mode, level, setup);
    StartLevel();
  }
  // What a parking trigger does when a checkpoint is reached.
  void ReachCheckpoint();
  void ReachCheckpoints(int n) {
    for (int i = 0; i < n; ++i) ReachCheckpoint();
  }
  void ReachAllCheckpoints();  // as many as the level gives
  // Presses the button on `path`; fails the test when it does not react.
  void Press(std::string_view path);

  Pause& pause();
  LevelManager& levels();
  GameController_& controller();  // the controller of the level that was set up
  engine::GameObject* At(std::string_view path) const;
  bool Active(std::string_view path) const;
  // The object's own active flag, whatever its ancestors show.
  bool OwnFlag(std::string_view path) const;
  std::string TextAt(std::string_view path) const;

  MissionSetup setup;
};

}  // namespace rescue::testing
