#pragma once
// The active instances of one kit component, in the order they were enabled. Components add
// themselves in OnEnable and leave in OnDisable, so other kits (the autopilot, traffic) find
// the player's vehicle without walking the scene every frame. Main thread only.
#include <algorithm>
#include <vector>

#include "engine/core/object.h"

namespace kits {

template <typename T>
class ActiveList {
 public:
  static void Add(T* item) {
    Prune();
    if (std::find(items().begin(), items().end(), item) == items().end()) items().emplace_back(item);
  }
  static void Remove(T* item) {
    std::erase_if(items(), [item](const engine::Ref<T>& r) { return !r || r.Get() == item; });
  }
  // The live ones; a destroyed engine's leftovers read empty and are dropped here.
  static const std::vector<engine::Ref<T>>& All() {
    Prune();
    return items();
  }
  static T* First() {
    for (auto& r : All())
      if (T* t = r.Get()) return t;
    return nullptr;
  }

 private:
  static void Prune() {
    std::erase_if(items(), [](const engine::Ref<T>& r) { return !r; });
  }
  static std::vector<engine::Ref<T>>& items() {
    static std::vector<engine::Ref<T>> list;
    return list;
  }
};

}  // namespace kits
