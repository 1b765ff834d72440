/*
 * Flattens the live canvases into one list in painting order, and finds what a point hits by
 * walking that list backwards, so the last thing painted is the first one asked. HitTest relies on
 * that order and on each node's canvas, which bounds its climb. Nodes are raw pointers, so a list
 * is good only while its objects live.
 */
#include "frontend/ui_tree.h"

#include <algorithm>

namespace frontend {

namespace {

void CollectUnder(engine::GameObject& object, const engine::Canvas& canvas, std::vector<UiNode>& out) {
  for (const auto& child : object.children()) {
    if (!child->activeSelf() || child->pendingDestroy()) continue;
    // Left out with all it holds, since CollectUi takes it as a canvas of its own and it would be
    // listed twice. A disabled one counts as a plain object.
    if (auto* nested = child->GetComponent<engine::Canvas>(); nested && nested->enabled()) continue;
    out.push_back({child.get(), &canvas});
    CollectUnder(*child, canvas, out);
  }
}

template <typename T>
T* EnabledComponent(const engine::GameObject& object) {
  for (const auto& c : object.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
  return nullptr;
}

bool ShowsImage(const engine::GameObject& object) {
  for (const auto& c : object.components()) {
    auto* image = dynamic_cast<engine::Image*>(c.get());
    if (!image || !image->enabled()) continue;
    float alpha = image->color.a;
    if (const auto& sprite = image->shownSprite()) alpha *= sprite->color.a;
    // Just above 1/255 (about 0.0039): two alphas of 0.05 multiply to 0.0025, so such an image
    // catches no click.
    if (alpha > 0.004f) return true;
  }
  return false;
}

bool IsControl(const engine::GameObject& o) {
  return EnabledComponent<engine::Button>(o) || EnabledComponent<engine::HoldButton>(o);
}

}  // namespace

std::vector<UiNode> CollectUi(const engine::Engine& engine) {
  std::vector<engine::Canvas*> canvases;
  for (engine::Canvas* c : engine.FindObjectsOfType<engine::Canvas>())
    if (c->enabled() && !c->gameObject().pendingDestroy()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<UiNode> nodes;
  for (engine::Canvas* canvas : canvases) {
    nodes.push_back({&canvas->gameObject(), canvas});
    CollectUnder(canvas->gameObject(), *canvas, nodes);
  }
  return nodes;
}

UiHit HitTest(const std::vector<UiNode>& nodes, engine::Vec2 p) {
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    engine::GameObject* object = it->object;
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect || rect->collapsed() || !rect->CanvasRect().Contains(p)) continue;
    if (!IsControl(*object) && !ShowsImage(*object)) continue;
    // The top-most catcher decides; below it nothing gets the pointer.
    const engine::GameObject* layerRoot = &it->canvas->gameObject();
    // The root is tested before the climb stops, so a control on the canvas object itself still
    // counts.
    for (engine::GameObject* o = object; o; o = o->parent()) {
      if (IsControl(*o))
        return {EnabledComponent<engine::Button>(*o), EnabledComponent<engine::HoldButton>(*o), o};
      if (o == layerRoot) break;
    }
    return {};
  }
  return {};
}

}  // namespace frontend
