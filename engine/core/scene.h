#pragma once
// A loaded scene: a name and the root objects it owns. Scenes are built by builder functions
// registered by name (Engine::RegisterScene); objects kept across loads live in the persistent
// scene "DontDestroyOnLoad".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();

  const std::string& name() const { return name_; }
  GameObject& CreateObject(std::string objectName);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class Engine;
  std::unique_ptr<GameObject> Release(GameObject* root);
  void Adopt(std::unique_ptr<GameObject> root);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

// The handle of a background scene load: done on a later frame, when the new scene has replaced
// the old one.
struct AsyncSceneLoad {
  std::string sceneName;
  bool isDone = false;
  int framesLeft = 0;
};

}  // namespace engine
