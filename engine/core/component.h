#pragma once
// A piece of behaviour on a game object. A component overrides only the callbacks it needs;
// the engine calls them in the order written down in engine/core/lifecycle.md.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Gui;

// Where a component stands in its life. The engine moves it from stage to stage, each move in
// one place (Engine::Wake, EnableComponent, DisableComponent, StartComponent, DestroyComponent),
// at the moments engine/core/lifecycle.md gives:
//   Created --Awake--> Awoken --OnEnable--> Enabled --Start--> Running <--OnDisable/OnEnable--> Disabled
//   Enabled --OnDisable--> Awoken;  any stage --OnDestroy (if it ever woke)--> Destroyed
enum class LifeStage : std::uint8_t {
  Created,    // attached; Awake has not run (its object is inactive, or a build is under way)
  Awoken,     // Awake ran; not enabled (disabled, or its object inactive), never started
  Enabled,    // OnEnable ran; its Start is queued for step 4 of a frame
  Running,    // enabled and started: gets the frame callbacks
  Disabled,   // started, then OnDisable ran; OnEnable brings it back to Running
  Destroyed,  // OnDestroy ran, or it went without ever waking: no callback any more
};

// The per-frame callbacks, each walked from a list of its own that holds only the components
// whose class overrides it (a component that only waits on routines costs no frame time).
enum class FrameCallback : std::uint8_t { FixedUpdate, Update, LateUpdate, OnGUI };
inline constexpr int kFrameCallbackCount = 4;
using FrameCallbackSet = std::uint8_t;  // bit 1 << FrameCallback
inline constexpr FrameCallbackSet kAllFrameCallbacks = (1u << kFrameCallbackCount) - 1;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  LifeStage lifeStage() const { return stage_; }
  Transform& transform() const { return *transform_; }
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  // A disabled component gets no frame callbacks; its routines keep running (as in most engines,
  // only deactivating the object stops them).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI(Gui&) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}
  virtual void OnCollisionStay(Collision&) {}
  virtual void OnCollisionExit(Collision&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

  // Runs the routine at once up to its first wait; it then resumes on later frames until it ends,
  // its object is deactivated or destroyed, or it is stopped. On an inactive object nothing runs
  // and a warning is logged.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Delayed and repeating calls in game time, on the same scheduler as the routines. `key` names
  // the call for CancelInvoke / IsInvoking.
  void Invoke(std::string key, std::function<void()> fn, float delaySeconds);
  void InvokeRepeating(std::string key, std::function<void()> fn, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view key);
  bool IsInvoking(std::string_view key) const;

 private:
  friend class GameObject;
  friend class Engine;
  static constexpr std::uint32_t kNotListed = ~std::uint32_t{0};
  // What the frame loop reads of every listed component sits together, next to the vtable pointer.
  LifeStage stage_ = LifeStage::Created;
  bool dying_ = false;    // its object waits for destruction (mirrors the object's flag for the frame loop)
  bool enabled_ = true;   // what SetEnabled asked for; the stage says whether OnEnable ran
  FrameCallbackSet frameCallbacks_ = kAllFrameCallbacks;  // the ones its class overrides (AddComponent)
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // its object's, kept for the many per-frame reads
  // Its places in the engine's lists: [0] all enabled components, [1 + FrameCallback] the frame
  // callback lists it belongs to; kNotListed where it is in none.
  std::uint32_t listIndex_[1 + kFrameCallbackCount] = {kNotListed, kNotListed, kNotListed, kNotListed, kNotListed};
};

namespace detail {
// The frame callbacks that T overrides: `&T::Update` names Component's own only when no class
// between Component and T declares one.
template <typename T>
constexpr FrameCallbackSet FrameCallbacksOf() {
  FrameCallbackSet set = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    set |= 1u << static_cast<int>(FrameCallback::FixedUpdate);
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
    set |= 1u << static_cast<int>(FrameCallback::Update);
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    set |= 1u << static_cast<int>(FrameCallback::LateUpdate);
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)(Gui&)>)
    set |= 1u << static_cast<int>(FrameCallback::OnGUI);
  return set;
}
}  // namespace detail

}  // namespace engine
