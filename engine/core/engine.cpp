/*
 * Runs the game: it owns the scenes, moves components through their life stages, steps the frame
 * and answers look-ups. Step applies a waiting scene load, runs queued Starts, then the fixed
 * steps, Update, the scheduler, LateUpdate and OnGUI, and deletes destroyed objects last.
 * Callbacks may create, disable or destroy anything, so lists are walked by index, removals are
 * put off, and a Ref is looked up again after callbacks. While a build is under way nothing wakes;
 * its objects wake together when it ends. Changes to the hierarchy raise a version number that
 * ends the life of cached tag answers.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <iterator>

#include "engine/core/engine_assert.h"

#include "engine/app/log.h"
#include "engine/app/main_thread_queue.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/picture_decode.h"
#include "engine/ui/gui.h"
#include "engine/web/web_request.h"
#include "engine/web/web_settings.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
// Limits the catch-up after a long frame, so slow fixed steps cannot make each following frame
// slower still.
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
constexpr std::size_t kAll = 0;  // lists_[kAll]: every enabled component
// Shifted by one because list 0 holds every enabled component: FixedUpdate has list 1 and OnGUI
// list 4.
constexpr std::size_t ListOf(FrameCallback callback) { return 1 + static_cast<std::size_t>(callback); }
}  // namespace

// ---------------------------------------------------------------- construction

Engine::Engine() {
  if (gCurrent) Log::Warning("A second Engine was created; it replaces the current one");
  gCurrent = this;
  TimeState::SetCurrent(&time_);
  physics_ = std::make_unique<PhysicsWorld>();
  gui_ = std::make_unique<Gui>();
}

Engine::~Engine() {
  // The scenes go first, while the scheduler still exists and this engine can still be current:
  // OnDisable, OnDestroy and the component destructors use both.
  TearDownScene(active_);
  TearDownScene(persistent_);
  scheduler_.Clear();
  physics_.reset();
  // An engine that was replaced by a newer one must leave the newer one current.
  if (gCurrent == this) {
    gCurrent = nullptr;
    TimeState::SetCurrent(nullptr);
  }
}

// Needs a living engine, as there is no null check; code that may run without one uses TryCurrent.
Engine& Engine::Current() { return *gCurrent; }
Engine* Engine::TryCurrent() { return gCurrent; }

// ---------------------------------------------------------------- the frame

void Engine::Step(double unscaledSeconds) {
  // On the virtual clock a download or a picture decode takes no game time: the frame waits for
  // it (bounded), so its result lands at the same frame on any machine.
  if (WebSettings::holdFramesWhileInFlight) {
    WebRequest::WaitForRequestsInFlight();
    PictureDecode::WaitForDecodesInFlight();
  }
  time_.BeginFrame(unscaledSeconds);
  Input::BeginFrame();
  // Must come before callbackDepth_ goes up: LoadSceneNow puts a load off to the next frame while
  // the depth is above zero, so further down the load would be put off every time.
  ApplySceneLoad();
  ++callbackDepth_;
  MainThreadQueue::Instance().Drain();
  // This is the one place in the frame that runs Starts. A component first enabled later in the
  // frame gets its Start, and with it its first frame callbacks, in the next frame.
  RunPendingStarts();

  const double fixedDt = time_.fixedDeltaTime;
  int steps = 0;
  // The tolerance keeps a frame of exactly one fixed step from missing it on rounding.
  const double tolerance = fixedDt * 1e-4;
  // With a fixed step of 0.02 and 0.05 in the accumulator, two steps run and about 0.01 is carried
  // over to the next frame.
  while (time_.fixedAccumulator + tolerance >= fixedDt && steps < kMaxFixedStepsPerFrame) {
    time_.inFixedStep = true;
    ForEachRunning(ListOf(FrameCallback::FixedUpdate), [](Component& c) { c.FixedUpdate(); });
    physics_->Step(static_cast<float>(fixedDt));
    time_.inFixedStep = false;
    time_.fixedAccumulator -= fixedDt;
    ++steps;
  }
  // Drops the backlog after a full set of steps: from 0.46 at a step of 0.02, eight steps leave
  // 0.30, which is cut to 0.02.
  if (steps == kMaxFixedStepsPerFrame) time_.fixedAccumulator = std::min(time_.fixedAccumulator, fixedDt);

  ForEachRunning(ListOf(FrameCallback::Update), [](Component& c) { c.Update(); });
  // Routines and invoked calls run here, so they see the results of Update, and LateUpdate sees
  // theirs.
  scheduler_.Tick();
  ForEachRunning(ListOf(FrameCallback::LateUpdate), [](Component& c) { c.LateUpdate(); });

  gui_->BeginFrame();
  if (renderHook) renderHook();
  ForEachRunning(ListOf(FrameCallback::OnGUI), [this](Component& c) { c.OnGUI(*gui_); });

  for (auto& td : timedDestroy_)
    if (td.object && time_.time >= td.at) {
      // This only marks and queues the object; the flush below deletes it in the same frame.
      // Resetting the Ref lets the erase drop this entry together with those whose object is
      // already gone.
      Destroy(td.object.Get());
      td.object.Reset();
    }
  std::erase_if(timedDestroy_, [](auto& td) { return !td.object; });
  // Deletion waits until the callbacks of the frame have returned, so a component that destroys
  // its own object does not return into freed memory.
  FlushDestroyed();
  --callbackDepth_;
}

void Engine::RunFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

// ---------------------------------------------------------------- the frame lists

// One pass over a list. Components listed while it runs wait for the next pass; one that stops
// running mid-pass is skipped from then on.
template <typename Fn>
void Engine::ForEachRunning(std::size_t list, Fn&& fn) {
  // A count and not a flag, because a callback can start another pass, for example through
  // SendApplicationPause. Only the outermost pass may compact the lists.
  ++iterating_;
  const std::vector<Component*>& l = lists_[list];
  // The length is fixed up front and entries are read by index, because a callback that enables a
  // component can append to this vector and move its storage.
  const std::size_t n = l.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = l[i];
    // A null entry is a component deleted since the last compaction. One that is Enabled but not
    // yet started is passed over as well.
    if (!c || c->stage_ != LifeStage::Running || c->dying_) continue;
    fn(*c);
  }
  --iterating_;
  if (liveDirty_ && iterating_ == 0) CompactLive();
}

void Engine::List(Component& c) {
  // Disabling leaves the entry in place until compaction, so a component enabled again before that
  // would otherwise be listed twice and called twice per frame.
  if (c.listIndex_[kAll] != Component::kNotListed) return;  // still listed since it was last enabled
  for (std::size_t list = 0; list < std::size(lists_); ++list) {
    // List 2, for Update, tests bit 1 of the set; a component whose class does not override Update
    // is left out of it.
    if (list != kAll && !(c.frameCallbacks_ & (1u << (list - 1)))) continue;
    c.listIndex_[list] = static_cast<std::uint32_t>(lists_[list].size());
    lists_[list].push_back(&c);
  }
}

// Drops deleted and disabled components from every list, keeping the order of the rest.
void Engine::CompactLive() {
  ENGINE_ASSERT(iterating_ == 0, "the frame lists are compacted while a pass walks them");
  for (std::size_t list = 0; list < std::size(lists_); ++list) {
    std::vector<Component*>& l = lists_[list];
    std::size_t out = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
      Component* c = l[i];
      if (!c) continue;
      ENGINE_ASSERT(c->listIndex_[list] == i, "a listed component is not where its list index says");
      if (c->stage_ != LifeStage::Enabled && c->stage_ != LifeStage::Running) {
        c->listIndex_[list] = Component::kNotListed;
        continue;
      }
      c->listIndex_[list] = static_cast<std::uint32_t>(out);
      // `out` never runs ahead of `i`, so this overwrites only entries that have been dealt with.
      l[out++] = c;
    }
    l.resize(out);
  }
  liveDirty_ = false;
}

void Engine::Unlist(Component& c) {
  for (std::size_t list = 0; list < std::size(lists_); ++list) {
    const std::uint32_t at = c.listIndex_[list];
    if (at == Component::kNotListed) continue;
    ENGINE_ASSERT(at < lists_[list].size() && lists_[list][at] == &c, "a deleted component is not where its list index says");
    // The slot is emptied instead of erased, so the indexes of the other components stay right and
    // a running pass does not skip one. CompactLive closes the gap later.
    if (at < lists_[list].size() && lists_[list][at] == &c) lists_[list][at] = nullptr;
    c.listIndex_[list] = Component::kNotListed;
  }
  liveDirty_ = true;
}

// Stops after 16 passes, so components that keep enabling new ones cannot hang the frame; what is
// still queued waits for the next frame.
void Engine::RunPendingStarts() {
  // Starts may enable further components; those start in the same pass. A component queued
  // twice (enabled, disabled, enabled again before its Start) starts at its first place.
  for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
    // Taken out of the member first, because a Start that enables components appends to
    // pendingStart_ while the batch is being walked.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c || c->stage_ != LifeStage::Enabled) continue;  // started, or queued again when next enabled
      // An object already marked for destruction does not get a Start just before its OnDestroy.
      if (c->gameObject_->pendingDestroy_) continue;
      StartComponent(*c);
    }
  }
}

// ---------------------------------------------------------------- lifecycle: the moves

void Engine::Wake(Component& c) {
  ENGINE_ASSERT(c.stage_ == LifeStage::Created, "Awake runs once, on a component that never woke");
  ENGINE_ASSERT(buildDepth_ == 0, "nothing wakes while a build runs");
  ENGINE_ASSERT(c.gameObject_->activeInHierarchy(), "a component wakes only on an active object");
  // The stage changes before the callback, here and in the other moves, so a call that Awake makes
  // back into the engine sees the new stage and cannot wake the component twice.
  c.stage_ = LifeStage::Awoken;
  c.Awake();
}

void Engine::EnableComponent(Component& c) {
  ENGINE_ASSERT(c.stage_ == LifeStage::Awoken || c.stage_ == LifeStage::Disabled,
                "OnEnable runs on an awake component that is not enabled");
  ENGINE_ASSERT(c.enabled_, "OnEnable runs on a component that asked to be enabled");
  // The first time, Start is still owed and gets queued. A component coming back from Disabled has
  // had its Start and goes straight to Running.
  if (c.stage_ == LifeStage::Awoken) {
    c.stage_ = LifeStage::Enabled;
    pendingStart_.push_back(&c);
  } else {
    c.stage_ = LifeStage::Running;
  }
  List(c);
  c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
  ENGINE_ASSERT(c.stage_ == LifeStage::Enabled || c.stage_ == LifeStage::Running,
                "OnDisable runs on an enabled component");
  // Keeps track of whether Start has run: Running becomes Disabled, while Enabled falls back to
  // Awoken and queues a Start again when next enabled.
  c.stage_ = c.stage_ == LifeStage::Running ? LifeStage::Disabled : LifeStage::Awoken;
  liveDirty_ = true;
  c.OnDisable();
}

void Engine::StartComponent(Component& c) {
  ENGINE_ASSERT(c.stage_ == LifeStage::Enabled, "Start runs once, on an enabled component");
  ENGINE_ASSERT(c.listIndex_[kAll] != Component::kNotListed, "a starting component is listed");
  c.stage_ = LifeStage::Running;
  c.Start();
}

void Engine::DestroyComponent(Component& c) {
  ENGINE_ASSERT(c.stage_ != LifeStage::Enabled && c.stage_ != LifeStage::Running,
                "a component is disabled before it is destroyed");
  // Makes a second call harmless: OnDestroy runs at most once, and never for a component that did
  // not wake.
  if (c.stage_ == LifeStage::Destroyed) return;
  const bool woke = c.stage_ != LifeStage::Created;
  c.stage_ = LifeStage::Destroyed;
  ++hierarchyVersion_;
  if (woke) c.OnDestroy();
}

// The common way in for attaching, activating and enabling. It does only the moves still missing,
// so calling it on a component that is already up changes nothing.
void Engine::BringUp(Component& c) {
  if (c.stage_ == LifeStage::Created) Wake(c);
  // Awake may have deactivated the object, disabled the component or enabled it itself.
  if (c.enabled_ && c.gameObject_->activeInHierarchy() &&
      (c.stage_ == LifeStage::Awoken || c.stage_ == LifeStage::Disabled))
    EnableComponent(c);
}

// ---------------------------------------------------------------- lifecycle: the events

void Engine::OnObjectCreated(GameObject& o) {
  ++hierarchyVersion_;
  // Notes the objects in the order they are made, which is the order in which they wake after the
  // build.
  if (buildDepth_ > 0) builtObjects_.push_back(&o);
}

void Engine::OnComponentAttached(Component& c) {
  ++hierarchyVersion_;
  if (buildDepth_ > 0) return;  // wakes with its object when the build ends
  if (!c.gameObject_->activeInHierarchy()) return;
  BringUp(c);
}

void Engine::WakeObject(GameObject& o) {
  // The size is read on each round because an Awake or OnEnable may attach further components to
  // the same object.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    // Checked before each component, since the one before it may have deactivated the object; the
    // rest then stay asleep until it is active again.
    if (!o.activeInHierarchy()) return;
    if (c.stage_ == LifeStage::Destroyed) continue;
    BringUp(c);
  }
}

void Engine::ActivateTree(GameObject& o) {
  if (!o.activeInHierarchy()) return;
  // Callbacks may delete this object, so the Ref is tested before its children are touched again.
  Ref<GameObject> self(&o);
  WakeObject(o);
  for (std::size_t i = 0; self && i < o.children_.size(); ++i) {
    GameObject& child = *o.children_[i];
    if (child.activeSelf_) ActivateTree(child);
  }
}

void Engine::DeactivateTree(GameObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.stage_ == LifeStage::Enabled || c.stage_ == LifeStage::Running) DisableComponent(c);
    // Done for disabled components too, as their routines keep running until the object is
    // deactivated.
    scheduler_.StopOwner(&c);
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) {
    GameObject& child = *o.children_[i];
    // A child that is switched off itself was already inactive, so its part of the tree has been
    // through this.
    if (child.activeSelf_) DeactivateTree(child);
  }
}

void Engine::OnActiveChanged(GameObject& o, bool wasActive) {
  ++hierarchyVersion_;
  if (buildDepth_ > 0) return;  // the build wakes what is active when it ends
  const bool isActive = o.activeInHierarchy();
  // Switching an object on or off under an inactive parent changes nothing yet, so no callbacks
  // run.
  if (isActive == wasActive) return;
  if (isActive) {
    ActivateTree(o);
  } else {
    DeactivateTree(o);
  }
}

void Engine::OnComponentEnabledChanged(Component& c) {
  if (buildDepth_ > 0 || !c.gameObject_->activeInHierarchy() || c.stage_ == LifeStage::Destroyed) return;
  if (c.enabled_) {
    BringUp(c);
  } else if (c.stage_ == LifeStage::Enabled || c.stage_ == LifeStage::Running) {
    DisableComponent(c);
  }
}

// ---------------------------------------------------------------- objects

GameObject& Engine::Instantiate(std::string name, const std::function<void(GameObject&)>& setup, GameObject* parent) {
  // Holds back every Awake while `setup` runs, so components wake with their fields set and their
  // siblings attached.
  ++buildDepth_;
  const std::size_t mark = builtObjects_.size();
  GameObject* o;
  if (parent) {
    o = &parent->CreateChild(std::move(name));
  } else {
    if (!active_) active_ = std::make_unique<Scene>("Untitled");
    o = &active_->CreateObject(std::move(name));
  }
  if (setup) setup(*o);
  --buildDepth_;
  // In a nested call the new objects stay in builtObjects_, and the outermost build wakes them.
  if (buildDepth_ == 0) {
    auto created = std::vector<Ref<GameObject>>(builtObjects_.begin() + static_cast<std::ptrdiff_t>(mark),
                                                builtObjects_.end());
    // Cut back before anything wakes, because an Awake may call Instantiate and use the same list.
    // The Refs cover objects that an earlier Awake deletes.
    builtObjects_.resize(mark);
    for (auto& ref : created)
      if (GameObject* g = ref.Get(); g && g->activeInHierarchy()) WakeObject(*g);
  }
  return *o;
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds > 0) {
    // Until the time comes the object is not marked, so it keeps its callbacks and look-ups still
    // find it. The delay counts in game time.
    timedDestroy_.push_back({object, time_.time + delaySeconds});
    return;
  }
  if (object->pendingDestroy_) return;
  ++hierarchyVersion_;
  // Marks the whole subtree, so frame callbacks and look-ups pass over it at once, while OnDisable
  // and OnDestroy wait for the flush.
  SetPendingDestroy(*object, true);
  toDestroy_.push_back(object);
}

void Engine::Destroy(Component* component) {
  // Only queued: the component keeps its frame callbacks until the flush. If it is queued twice,
  // the second Ref is empty by then.
  if (component) componentsToDestroy_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject& root = object->Root();
  if (&root != object) Log::Warning("DontDestroyOnLoad works on root objects; keeping the root of " + object->Path());
  Scene& keep = persistentScene();
  if (root.scene_ == &keep) return;
  if (!root.scene_) return;
  // Ownership passes through `owned` to the persistent scene. No component is disabled or woken by
  // the move.
  auto owned = root.scene_->Release(&root);
  if (!owned) return;
  ++hierarchyVersion_;
  // Every descendant holds its own scene pointer, so all of them must be changed before the old
  // scene is torn down.
  std::function<void(GameObject&)> rehome = [&](GameObject& g) {
    g.scene_ = &keep;
    for (auto& child : g.children_) rehome(*child);
  };
  rehome(root);
  keep.Adopt(std::move(owned));
}

// Runs the callbacks but frees nothing; the caller removes the object. The whole tree is disabled
// first, then OnDestroy runs for children before their parents.
void Engine::DestroyNow(GameObject& o) {
  if (o.activeInHierarchy()) DeactivateTree(o);
  std::function<void(GameObject&)> finish = [&](GameObject& g) {
    for (auto& child : g.children_) finish(*child);
    for (auto& c : g.components_) {
      // Needed again here because DeactivateTree does not visit the parts of the tree that were
      // already inactive.
      scheduler_.StopOwner(c.get());
      DestroyComponent(*c);
    }
  };
  finish(o);
}

void Engine::FlushDestroyed() {
  for (auto& ref : componentsToDestroy_) {
    Component* c = ref.Get();
    if (!c) continue;
    GameObject& owner = *c->gameObject_;
    if (c->stage_ == LifeStage::Enabled || c->stage_ == LifeStage::Running) DisableComponent(*c);
    scheduler_.StopOwner(c);
    DestroyComponent(*c);
    std::erase_if(owner.components_, [c](auto& p) { return p.get() == c; });
  }
  componentsToDestroy_.clear();

  // OnDestroy may destroy further objects; they go in the same flush.
  for (std::size_t i = 0; i < toDestroy_.size(); ++i) {
    GameObject* o = toDestroy_[i].Get();
    if (!o) continue;
    DestroyNow(*o);
    // Looked up again, since the callbacks in DestroyNow may have led to the object being deleted.
    o = toDestroy_[i].Get();
    if (!o) continue;
    // A child is owned by its parent's list and a root by its scene, so removing it there is what
    // deletes it.
    if (o->parent_) {
      std::erase_if(o->parent_->children_, [o](auto& p) { return p.get() == o; });
    } else if (o->scene_) {
      o->scene_->Release(o).reset();
    }
  }
  toDestroy_.clear();
}

void Engine::TearDownScene(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  ++hierarchyVersion_;
  for (auto& root : scene->roots_) {
    SetPendingDestroy(*root, true);
    DestroyNow(*root);
  }
  // Freed only after every root has had its callbacks, so an OnDestroy can still reach other
  // objects of the scene.
  scene.reset();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

// Only notes the name; the load happens at the start of the next Step. When called several times
// before that, the last name wins.
void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' cannot be loaded: no scene of that name is registered");
    return;
  }
  pendingLoad_ = std::string(name);
}

std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(std::string_view name) {
  auto handle = std::make_shared<AsyncSceneLoad>();
  handle->sceneName = std::string(name);
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' cannot be loaded: no scene of that name is registered");
    // An unknown scene gives a finished handle, so code waiting for isDone does not wait forever.
    handle->isDone = true;
    return handle;
  }
  handle->framesLeft = asyncLoadFrames;
  pendingAsync_ = handle;
  return handle;
}

Scene* Engine::LoadSceneNow(std::string_view name) {
  if (callbackDepth_ > 0) {
    // Tearing the scene down under a running callback would delete the caller.
    Log::Warning("LoadSceneNow(" + std::string(name) + ") called from a frame callback: loading at the next frame");
    LoadScene(name);
    // This is still the old scene; the new one does not exist until the next frame.
    return active_.get();
  }
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("Scene '" + std::string(name) + "' cannot be loaded: no scene of that name is registered");
    return nullptr;
  }
  TearDownScene(active_);
  SceneBuilder builder = it->second;  // the builder may register scenes
  BuildScene(active_, std::string(name), builder);
  return active_.get();
}

Scene& Engine::CreateScene(std::string name, const SceneBuilder& builder) {
  TearDownScene(active_);
  BuildScene(active_, std::move(name), builder);
  return *active_;
}

void Engine::BuildScene(std::unique_ptr<Scene>& slot, std::string name, const SceneBuilder& builder) {
  ++hierarchyVersion_;
  // The slot is filled before the builder runs, so an Instantiate inside the builder of the active
  // scene puts its objects into the new scene.
  slot = std::make_unique<Scene>(std::move(name));
  ++buildDepth_;
  const std::size_t mark = builtObjects_.size();
  if (builder) builder(*slot);
  --buildDepth_;
  auto created = std::vector<Ref<GameObject>>(builtObjects_.begin() + static_cast<std::ptrdiff_t>(mark),
                                              builtObjects_.end());
  // As in Instantiate, the list is cut back before the objects wake, as their Awake may build
  // more.
  builtObjects_.resize(mark);
  for (auto& ref : created)
    if (GameObject* g = ref.Get(); g && g->activeInHierarchy()) WakeObject(*g);
}

void Engine::ApplySceneLoad() {
  std::string name;
  if (!pendingLoad_.empty()) {
    // Taken out before loading, so a LoadScene called by an Awake of the new scene is kept for the
    // next frame. A plain load goes ahead of an async one.
    name = std::move(pendingLoad_);
    pendingLoad_.clear();
  } else if (pendingAsync_) {
    // With framesLeft at 3, two calls count down and return, and the third loads the scene.
    if (--pendingAsync_->framesLeft > 0) return;
    name = pendingAsync_->sceneName;
  } else {
    return;
  }
  LoadSceneNow(name);
  // A plain load of the same scene also completes the waiting handle, so the scene is not loaded a
  // second time.
  if (pendingAsync_ && pendingAsync_->sceneName == name) {
    pendingAsync_->isDone = true;
    pendingAsync_.reset();
  }
}

std::string Engine::activeSceneName() const { return active_ ? active_->name() : std::string(); }

Scene& Engine::persistentScene() {
  if (!persistent_) persistent_ = std::make_unique<Scene>(kPersistentSceneName);
  return *persistent_;
}

// The active scene comes first, so look-ups prefer its objects to persistent ones with the same
// name.
std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  if (active_) out.push_back(active_.get());
  if (persistent_) out.push_back(persistent_.get());
  return out;
}

// ---------------------------------------------------------------- look-ups

namespace {
// Visits a parent before its children and stops the whole walk as soon as `fn` returns true.
template <typename Fn>
bool VisitPreOrder(GameObject& o, Fn&& fn) {
  if (fn(o)) return true;
  for (auto& child : o.children())
    if (VisitPreOrder(*child, fn)) return true;
  return false;
}

// Empty parts are dropped, so "/A//B" gives "A" and "B". The parts point into the caller's string,
// which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    auto slash = path.find('/');
    if (slash != 0) parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

bool MatchesPath(const GameObject& o, const std::vector<std::string_view>& parts) {
  if (parts.empty() || o.name != parts.back()) return false;
  // Signed on purpose: a path of one part starts at -1, which already counts as a full match.
  int want = static_cast<int>(parts.size()) - 2;
  // Ancestors may be skipped: "A/C" matches C under B under A, because B fails to match and the
  // search goes on to A.
  for (const GameObject* a = o.parent(); a && want >= 0; a = a->parent())
    if (a->name == parts[static_cast<std::size_t>(want)]) --want;
  return want < 0;
}
}  // namespace

void Engine::SetPendingDestroy(GameObject& o, bool on) {
  o.pendingDestroy_ = on;
  for (auto& c : o.components_) c->dying_ = on;
  for (auto& child : o.children_) SetPendingDestroy(*child, on);
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  for (Scene* s : LoadedScenes())
    for (auto& root : s->roots())
      if (VisitPreOrder(*root, [&](GameObject& g) {
            if (g.name == name && g.activeInHierarchy() && !g.pendingDestroy()) found = &g;
            return found != nullptr;
          }))
        return found;
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  auto kept = tagAnswers_.find(tag);
  if (kept == tagAnswers_.end()) kept = tagAnswers_.emplace(std::string(tag), TagAnswer{}).first;
  TagAnswer& answer = kept->second;
  // A remembered "nothing found" counts as an answer too, so asking every frame for a missing tag
  // costs no walk until the hierarchy changes.
  if (answer.version == hierarchyVersion_) return answer.found.Get();
  GameObject* found = nullptr;
  for (Scene* s : LoadedScenes()) {
    for (auto& root : s->roots())
      if (VisitPreOrder(*root, [&](GameObject& g) {
            if (g.tag == tag && g.activeInHierarchy() && !g.pendingDestroy()) found = &g;
            return found != nullptr;
          }))
        break;
    // The break above leaves only the loop over roots; this one keeps a later scene from being
    // searched.
    if (found) break;
  }
  answer = {hierarchyVersion_, found};
  return found;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (Scene* s : LoadedScenes())
    for (auto& root : s->roots())
      VisitPreOrder(*root, [&](GameObject& g) {
        if (g.tag == tag && g.activeInHierarchy() && !g.pendingDestroy()) out.push_back(&g);
        // Never stops the walk, so every match is collected, in hierarchy order.
        return false;
      });
  return out;
}

GameObject* Engine::FindPath(std::string_view path, bool includeInactive,
                             const std::function<bool(GameObject&)>& pred) const {
  const auto parts = SplitPath(path);
  GameObject* found = nullptr;
  for (Scene* s : LoadedScenes())
    for (auto& root : s->roots())
      if (VisitPreOrder(*root, [&](GameObject& g) {
            if (g.pendingDestroy() || !MatchesPath(g, parts)) return false;
            if (!includeInactive && !g.activeInHierarchy()) return false;
            // Asked last, so `pred` sees only objects that passed the path and activity checks;
            // its refusal lets the search go on to the next match.
            if (pred && !pred(g)) return false;
            found = &g;
            return true;
          }))
        return found;
  return nullptr;
}

// ---------------------------------------------------------------- application events

void Engine::SendApplicationPause(bool paused) {
  // Uses the list of all enabled components, as this event has no list of its own. Components
  // whose Start has not run yet do not get it.
  ForEachRunning(kAll, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
  ForEachRunning(kAll, [](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
