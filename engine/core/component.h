#pragma once
// A piece of behaviour on a game object. A component overrides only the callbacks it needs;
// the engine calls them in the order written down in engine/core/lifecycle.md.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Gui;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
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
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;  // OnDestroy ran
  bool inLive_ = false;     // listed for frame callbacks, at liveIndex_
  bool dying_ = false;      // its object waits for destruction (mirrors the object's flag for the frame loop)
  std::size_t liveIndex_ = 0;
};

}  // namespace engine
