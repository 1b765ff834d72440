#include "kits/traffic/scene_bodies.h"

namespace kits {

namespace {
// `o` is active in the hierarchy; its children are when their own flag is set.
void Walk(const engine::GameObject& o, SceneBodies& out) {
  for (auto& c : o.components()) {
    if (c->lifeStage() == engine::LifeStage::Destroyed) continue;
    if (IsA<engine::Rigidbody>(*c)) out.bodies.push_back(dynamic_cast<engine::Rigidbody*>(c.get()));
    if (IsA<engine::Camera>(*c)) {
      // A disabled camera is on an active object all the same: it does not count.
      auto* camera = dynamic_cast<engine::Camera*>(c.get());
      if (!camera->enabled() || o.pendingDestroy()) continue;
      if (!out.mainCamera || camera->depth > out.mainCamera->depth) out.mainCamera = camera;
    }
  }
  for (auto& child : o.children())
    if (child->activeSelf()) Walk(*child, out);
}
}  // namespace

void FindBodiesAndMainCamera(const engine::Engine& engine, SceneBodies& out) {
  out.bodies.clear();
  out.mainCamera = nullptr;
  for (engine::Scene* s : engine.LoadedScenes())
    for (auto& root : s->roots())
      if (root->activeInHierarchy()) Walk(*root, out);
}

}  // namespace kits
