#pragma once
// How the package's single-instance components are found and kept: the first live one on an
// active object of the loaded scenes, kept across scene loads through its root object (the
// package's components may sit under a shared root).
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace kavo::detail {

// Alive and not already marked for destruction at the end of this frame.
inline bool IsLive(const engine::Component* component) {
  return component && !component->gameObject().pendingDestroy();
}

template <typename T>
T* FindLiveInLoadedScenes() {
  engine::Engine* current = engine::Engine::TryCurrent();
  if (!current) return nullptr;
  for (T* found : current->FindObjectsOfType<T>())
    if (IsLive(found)) return found;
  return nullptr;
}

inline void KeepAcrossSceneLoads(engine::Component& component) {
  if (engine::Engine* current = engine::Engine::TryCurrent()) current->DontDestroyOnLoad(&component.gameObject().Root());
}

// The recorded instance while it lives; otherwise the first live one in the loaded scenes, which
// becomes the recorded one and is kept across scene loads. Null when there is none.
template <typename T>
T* RecordedOrFound(engine::Ref<T>& recorded) {
  if (T* live = recorded.Get(); IsLive(live)) return live;
  T* found = FindLiveInLoadedScenes<T>();
  recorded = found;
  if (found) KeepAcrossSceneLoads(*found);
  return found;
}

// For Awake: records `self` and keeps it across scene loads, unless another live instance is
// recorded already; then `self`'s object is destroyed and the claim fails.
template <typename T>
bool ClaimInstance(engine::Ref<T>& recorded, T& self) {
  if (T* live = recorded.Get(); IsLive(live) && live != &self) {
    if (engine::Engine* current = engine::Engine::TryCurrent()) current->Destroy(&self.gameObject());
    return false;
  }
  recorded = &self;
  KeepAcrossSceneLoads(self);
  return true;
}

}  // namespace kavo::detail
