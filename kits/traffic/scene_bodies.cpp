#include "kits/traffic/scene_bodies.h"

namespace kits {

namespace {
// `o` is active in the hierarchy; its children are when their own flag is set.
void Walk(const engine::GameObject& o, std::vector<engine::Rigidbody*>& out) {
  for (auto& c : o.components())
    if (c->lifeStage() != engine::LifeStage::Destroyed && IsA<engine::Rigidbody>(*c))
      out.push_back(dynamic_cast<engine::Rigidbody*>(c.get()));
  for (auto& child : o.children())
    if (child->activeSelf()) Walk(*child, out);
}
}  // namespace

const std::vector<engine::Rigidbody*>& SceneBodies::Of(const engine::Engine& engine) {
  if (&engine == engine_ && engine.hierarchyVersion() == version_) return bodies_;
  engine_ = &engine;
  version_ = engine.hierarchyVersion();
  bodies_.clear();
  for (engine::Scene* s : engine.LoadedScenes())
    for (auto& root : s->roots())
      if (root->activeInHierarchy()) Walk(*root, bodies_);
  return bodies_;
}

}  // namespace kits
