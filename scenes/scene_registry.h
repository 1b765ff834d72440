#pragma once
// The game's scenes by name ("Splash", "MainMenu", "Env", "CutScene"), registered with the engine.
#include <string>

namespace engine {
class Engine;
}

namespace rescue::scenes {

void RegisterGameScenes(engine::Engine& engine);
// The scene the app opens with: the first of "Splash", "MainMenu", "Env" that is registered,
// or an empty string when the game has no scene yet.
std::string FirstSceneName(const engine::Engine& engine);

}  // namespace rescue::scenes
