#include "engine/render/render.h"

#include "engine/core/engine.h"

namespace engine {

Color ShapeRenderer::shownColor() const {
  if (!material) return color;
  const Color m = material->color;
  if (!material->mainTexture) return m;
  const Color t = material->mainTexture->tint;
  return {m.r * t.r, m.g * t.g, m.b * t.b, m.a * t.a};
}

Camera* Camera::Main() {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  Camera* best = nullptr;
  for (Camera* c : e->FindObjectsOfType<Camera>()) {
    // FindObjectsOfType skips inactive objects but not disabled components.
    if (!c->enabled() || c->gameObject().pendingDestroy()) continue;
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

}  // namespace engine
