#pragma once
// What TrafficSpawner looks up in the scene now and then: every Rigidbody. A component's class is
// told apart once per class rather than by a dynamic_cast per component. Main thread only.
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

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

// Every Rigidbody of the loaded scenes, listed as Engine::FindObjectsOfType<Rigidbody> lists
// them (the same ones, in the same order), walked again only when the engine's hierarchy version
// has moved since the last walk. It keeps pointers: one per user, on the main thread, read only
// through Of.
class SceneBodies {
 public:
  const std::vector<engine::Rigidbody*>& Of(const engine::Engine& engine);

 private:
  std::vector<engine::Rigidbody*> bodies_;
  const engine::Engine* engine_ = nullptr;
  std::uint64_t version_ = 0;
};

}  // namespace kits
