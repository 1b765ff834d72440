#pragma once
// What TrafficSpawner looks up in the scene now and then, found in one walk of the loaded
// scenes: every Rigidbody, listed as Engine::FindObjectsOfType<Rigidbody> lists them (the same
// ones, in the same order), and the camera Camera::Main would pick. A component's class is told
// apart once per class rather than by a dynamic_cast per component. Main thread only.
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"

namespace kits {

// Whether `c` is a T, remembered by its class.
template <typename T>
bool IsA(const engine::Component& c) {
  static std::unordered_map<const std::type_info*, bool> known;
  const std::type_info* type = &typeid(c);
  auto it = known.find(type);
  if (it == known.end()) it = known.emplace(type, dynamic_cast<const T*>(&c) != nullptr).first;
  return it->second;
}

// The first live T on `o`, as GameObject::GetComponent<T> finds it.
template <typename T>
T* FirstOfClass(const engine::GameObject& o) {
  for (auto& c : o.components())
    if (IsA<T>(*c) && c->lifeStage() != engine::LifeStage::Destroyed) return dynamic_cast<T*>(c.get());
  return nullptr;
}

struct SceneBodies {
  std::vector<engine::Rigidbody*> bodies;
  engine::Camera* mainCamera = nullptr;
};

// Fills `out` (cleared first) from the engine's loaded scenes.
void FindBodiesAndMainCamera(const engine::Engine& engine, SceneBodies& out);

}  // namespace kits
