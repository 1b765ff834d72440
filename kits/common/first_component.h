#pragma once
// Keeps the component that an object's GetComponent<T> names, for code that reads it every
// frame: components join an object after those it has, so the first T stays the first until it
// goes (destroyed, or waiting for destruction), and only then is it looked up again.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace kits {

template <typename T>
T* FirstComponent(const engine::GameObject& o, engine::Ref<T>& kept) {
  if (T* t = kept.Get(); t && &t->gameObject() == &o && t->lifeStage() != engine::LifeStage::Destroyed) return t;
  kept = o.GetComponent<T>();
  return kept.Get();
}

}  // namespace kits
