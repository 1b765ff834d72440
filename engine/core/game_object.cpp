/*
 * Builds and walks the object tree and tells the current engine, if there is one, of new children,
 * attached components and flag changes. Each change is made before the engine hears of it, so its
 * callbacks find the tree already up to date. Without a current engine the change still stands.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"

namespace engine {

GameObject::GameObject(std::string n, Scene* scene, GameObject* parent)
    : name(std::move(n)), transform(*this, parent ? &parent->transform : nullptr), scene_(scene), parent_(parent) {}

GameObject::~GameObject() {
  // Children first, then components, so that nothing outlives what it hangs from.
  children_.clear();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the flag changes; under an inactive parent it is false both before and after.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  if (auto* e = Engine::TryCurrent()) e->OnActiveChanged(*this, wasActive);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  component->transform_ = &transform;
  // A component added to an object already marked for destruction is marked as well.
  component->dying_ = pendingDestroy_;
  Component& c = *component;
  components_.push_back(std::move(component));
  if (auto* e = Engine::TryCurrent()) e->OnComponentAttached(c);
}

GameObject* GameObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    // Only the first child of that name is followed: with two children "a", "a/b" fails if the
    // first has no "b".
    for (auto& child : at->children_)
      if (child->name == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path gives this object itself, and "a/" gives the same child as "a".
  return const_cast<GameObject*>(at);
}

GameObject& GameObject::CreateChild(std::string childName) {
  auto child = std::make_unique<GameObject>(std::move(childName), scene_, this);
  child->pendingDestroy_ = pendingDestroy_;
  GameObject& ref = *child;
  children_.push_back(std::move(child));
  if (auto* e = Engine::TryCurrent()) e->OnObjectCreated(ref);
  return ref;
}

GameObject& GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

}  // namespace engine
