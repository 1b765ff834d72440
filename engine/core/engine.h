#pragma once
// The engine: scenes and their objects, the frame loop, time, routines, and the systems that
// components reach through static facades (Time, Input, Application, Prefs, Physics, Audio).
//
// One Engine is current at a time (tests make their own). Everything here runs on the main
// thread. The order of callbacks within a frame is documented in engine/core/lifecycle.md.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/routine/scheduler.h"
#include "engine/time/time.h"

namespace engine {

class PhysicsWorld;
class Gui;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  // ---- the frame ----
  // Runs one frame that lasted `unscaledSeconds` of real (or virtual) time.
  void Step(double unscaledSeconds);
  void RunFrames(int frames, double frameSeconds);
  // Called in the drawing phase, before OnGUI; the window front end draws here.
  std::function<void()> renderHook;

  // ---- scenes ----
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Replaces the loaded scene at the start of the next frame.
  void LoadScene(std::string_view name);
  // Replaces the loaded scene on a later frame; the handle reads done once it has.
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
  // Builds a scene at once (tests and the first scene). Returns the new active scene.
  Scene* LoadSceneNow(std::string_view name);
  // A scene built by the caller right now, for tests: the builder runs, then everything wakes.
  Scene& CreateScene(std::string name, const SceneBuilder& builder = {});
  Scene* activeScene() const { return active_.get(); }
  std::string activeSceneName() const;
  Scene& persistentScene();
  // Active scene first, then the persistent one.
  std::vector<Scene*> LoadedScenes() const;
  int asyncLoadFrames = 2;

  // ---- objects ----
  // Creates an object in the active scene (or under `parent`) and lets `setup` fill it before
  // anything wakes: the object and its components then get Awake/OnEnable in creation order.
  GameObject& Instantiate(std::string name, const std::function<void(GameObject&)>& setup = {},
                          GameObject* parent = nullptr);
  // Deferred to the end of the frame (or `delaySeconds` of game time later).
  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);

  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Scene* s : LoadedScenes())
      for (auto& root : s->roots())
        if (!root->pendingDestroy())
          if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* s : LoadedScenes())
      for (auto& root : s->roots()) root->GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // First active object with that name / tag, in hierarchy order over the loaded scenes.
  // FindWithTag keeps its answer per tag until an object is made, activated or deactivated,
  // destroyed or moved between scenes, or a scene is loaded; tags are given as objects are built.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // Moves on whenever an object is made, activated or deactivated, destroyed or moved between
  // scenes, a scene is loaded, or a component is added or destroyed: while it stays, a walk of
  // the loaded scenes for components finds the same ones in the same order.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // `/`-separated names: the last names the object, the others some of its ancestors in order.
  // With `pred`, the first match for which pred holds.
  GameObject* FindPath(std::string_view path, bool includeInactive = true,
                       const std::function<bool(GameObject&)>& pred = {}) const;

  // ---- application events ----
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // ---- systems ----
  TimeState& time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  PhysicsWorld& physics() { return *physics_; }
  Gui& gui() { return *gui_; }

  // ---- used by GameObject and Component ----
  void OnObjectCreated(GameObject& o);
  void OnComponentAttached(Component& c);
  void OnActiveChanged(GameObject& object, bool wasActive);
  void OnComponentEnabledChanged(Component& c);
  void Unlist(Component& c);

 private:
  // The moves between life stages (LifeStage), each written once; each checks where it starts.
  void Wake(Component& c);              // Created -> Awoken: Awake
  void EnableComponent(Component& c);   // Awoken -> Enabled (Start queued), Disabled -> Running: OnEnable
  void DisableComponent(Component& c);  // Enabled -> Awoken, Running -> Disabled: OnDisable
  void StartComponent(Component& c);    // Enabled -> Running: Start
  void DestroyComponent(Component& c);  // -> Destroyed: OnDestroy if it ever woke
  // Awake once, then OnEnable when the component is enabled and its object still active.
  void BringUp(Component& c);

  void WakeObject(GameObject& o);
  void ActivateTree(GameObject& o);
  void DeactivateTree(GameObject& o);
  void RunPendingStarts();
  void List(Component& c);
  template <typename Fn>
  void ForEachRunning(std::size_t list, Fn&& fn);
  void CompactLive();
  void ApplySceneLoad();
  void BuildScene(std::unique_ptr<Scene>& slot, std::string name, const SceneBuilder& builder);
  void DestroyNow(GameObject& o);
  void FlushDestroyed();
  void TearDownScene(std::unique_ptr<Scene>& scene);
  static void SetPendingDestroy(GameObject& o, bool on);

  TimeState time_;
  Scheduler scheduler_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Gui> gui_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  // Moves on with every change that may change which object a FindWithTag names, or which
  // components a walk of the scenes finds.
  std::uint64_t hierarchyVersion_ = 1;
  struct TagAnswer {
    std::uint64_t version = 0;
    Ref<GameObject> found;
  };
  mutable std::map<std::string, TagAnswer, std::less<>> tagAnswers_;
  std::string pendingLoad_;
  std::shared_ptr<AsyncSceneLoad> pendingAsync_;
  // Enabled components on active objects, in enabling order: lists_[0] all of them (application
  // events), lists_[1 + FrameCallback] those whose class overrides that callback, in the same
  // order. Raw pointers, because the frame lists are walked every frame: a component leaves them
  // (slots set to null) when it is deleted, and disabled ones go at the next compaction.
  std::vector<Component*> lists_[1 + kFrameCallbackCount];
  int iterating_ = 0;
  int callbackDepth_ = 0;  // > 0 while a frame runs component code
  std::vector<Ref<Component>> pendingStart_;  // stage Enabled (or left it since), in enabling order
  std::vector<Ref<GameObject>> toDestroy_;
  std::vector<Ref<Component>> componentsToDestroy_;
  struct TimedDestroy {
    Ref<GameObject> object;
    double at;
  };
  std::vector<TimedDestroy> timedDestroy_;
  int buildDepth_ = 0;  // while > 0, new components wait to wake until the build ends
  std::vector<Ref<GameObject>> builtObjects_;
  bool liveDirty_ = false;
};

}  // namespace engine
