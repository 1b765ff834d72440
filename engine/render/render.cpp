#include "engine/render/render.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

Color ShapeRenderer::shownColor() const {
  if (!material) return color;
  const Color m = material->color;
  if (!material->mainTexture) return m;
  const Color t = material->mainTexture->tint;
  return {m.r * t.r, m.g * t.g, m.b * t.b, m.a * t.a};
}

namespace {
// Every camera alive, in the order they were made; Main reads it instead of walking the scenes.
std::vector<Camera*>& AllCameras() {
  static std::vector<Camera*> all;
  return all;
}
}  // namespace

Camera::Camera() { AllCameras().push_back(this); }
Camera::~Camera() { std::erase(AllCameras(), this); }

Camera* Camera::Main() {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  // The same candidates as a walk over the loaded scenes would meet: awake or not, on an active
  // object of a loaded scene, enabled, not on its way out.
  const std::vector<Scene*> scenes = e->LoadedScenes();
  Camera* best = nullptr;
  bool tie = false;
  for (Camera* c : AllCameras()) {
    if (c->lifeStage() == LifeStage::Destroyed || !c->enabled() || c->gameObject().pendingDestroy()) continue;
    if (std::find(scenes.begin(), scenes.end(), c->gameObject().scene()) == scenes.end()) continue;
    if (!c->gameObject().activeInHierarchy()) continue;
    if (!best || c->depth > best->depth) {
      best = c;
      tie = false;
    } else if (c->depth == best->depth) {
      tie = true;
    }
  }
  if (!tie) return best;
  // Equal depths go to the first in hierarchy order, which the order of making does not tell.
  best = nullptr;
  for (Camera* c : e->FindObjectsOfType<Camera>()) {
    // FindObjectsOfType skips inactive objects but not disabled components.
    if (!c->enabled() || c->gameObject().pendingDestroy()) continue;
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

}  // namespace engine
