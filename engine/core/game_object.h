#pragma once
// A named node of a scene: tag, layer, active flag, parent and children, a Transform, and the
// components that give it behaviour. The scene owns its root objects; an object owns its
// children and components. Destruction is deferred to the end of the frame (Engine::Destroy).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  GameObject(std::string name, Scene* scene, GameObject* parent);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Changes the object's own flag; components under it that become active in the hierarchy get
  // Awake (first time) and OnEnable, those that stop being active get OnDisable and lose their
  // routines and delayed calls.
  void SetActive(bool active);

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    owned->frameCallbacks_ = detail::FrameCallbacksOf<T>();
    T& ref = *owned;
    AttachComponent(std::move(owned));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->stage_ != LifeStage::Destroyed) return t;
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->stage_ != LifeStage::Destroyed) out.push_back(t);
    for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  GameObject* parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* Child(int index) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // The first direct child with that name, or a `/`-separated path of names below this object.
  GameObject* FindChild(std::string_view path) const;
  GameObject& CreateChild(std::string childName);

  bool CompareTag(std::string_view t) const { return tag == t; }
  Scene* scene() const { return scene_; }
  GameObject& Root();
  bool pendingDestroy() const { return pendingDestroy_; }
  // "a/b/c" from the scene root, for log lines and tools.
  std::string Path() const;

 private:
  friend class Engine;
  friend class Scene;
  void AttachComponent(std::unique_ptr<Component> component);

  Scene* scene_;
  GameObject* parent_;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine
