/*
 * Keeps a scene's owned root objects, tells the current engine about new ones and passes ownership
 * of a root out or in.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

Scene::~Scene() { roots_.clear(); }

GameObject& Scene::CreateObject(std::string objectName) {
  roots_.push_back(std::make_unique<GameObject>(std::move(objectName), this, nullptr));
  // Refers to the object, not its vector entry, so it outlasts growth of roots_.
  GameObject& ref = *roots_.back();
  if (auto* e = Engine::TryCurrent()) e->OnObjectCreated(ref);
  return ref;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  // The emptied entry goes only after the move, or erasing would delete the object.
  roots_.erase(it);
  return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> root) { roots_.push_back(std::move(root)); }

}  // namespace engine
