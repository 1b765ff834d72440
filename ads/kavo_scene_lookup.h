#pragma once
// How the package's single-instance components are found and kept: the first live one on an
// active object of the loaded scenes, kept across scene loads through its root object (the
// package's components may sit under a shared root).
#include "engine/core/engine.h"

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

}  // namespace kavo::detail
