// The order of callbacks written down in engine/core/lifecycle.md.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/support/engine_fixture.h"

namespace {

using rescue::testing::EngineTest;
using engine::GameObject;

// One log for the whole program: the components below append to it and the tests compare it as a
// whole. Tests clear it between phases so that an expectation covers only what the last step
// caused.
std::vector<std::string> calls;

// Writes "<id>.<callback>" into calls, so a single list shows the order across components as well
// as within one.
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  void Awake() override { calls.push_back(id_ + ".Awake"); }
  void OnEnable() override { calls.push_back(id_ + ".OnEnable"); }
  void Start() override { calls.push_back(id_ + ".Start"); }
  void FixedUpdate() override { Once("FixedUpdate"); }
  void Update() override { Once("Update"); }
  void LateUpdate() override { Once("LateUpdate"); }
  void OnDisable() override { calls.push_back(id_ + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(id_ + ".OnDestroy"); }

 private:
  // Frame callbacks are recorded in the first frame only, to keep the expectations short.
  void Once(const char* what) {
    // The count is kept for each callback name and is not reset when the component is disabled. A
    // recorder that has run a frame therefore adds no more frame entries, even after it is enabled
    // again.
    if (frames_[what]++ == 0) calls.push_back(id_ + "." + what);
  }
  std::string id_;
  std::map<std::string, int> frames_;
};

class LifecycleTest : public EngineTest {
 protected:
  // Googletest constructs the fixture anew for each test, so entries left by an earlier one are
  // gone before the body runs.
  LifecycleTest() { calls.clear(); }
};

TEST_F(LifecycleTest, SceneObjectsWakeInBuildOrderThenStartBeforeFirstUpdate) {
  engine.CreateScene("S", [](engine::Scene& s) {
    auto& a = s.CreateObject("a");
    a.AddComponent<Recorder>("a1");
    a.AddComponent<Recorder>("a2");
    auto& b = a.CreateChild("b");
    b.AddComponent<Recorder>("b");
    auto& hidden = s.CreateObject("hidden");
    // Deactivated before the component is added, so "h" must not appear in either list below.
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>("h");
    EXPECT_TRUE(calls.empty()) << "nothing wakes while the builder runs";
  });
  // Waking runs when the builder has returned but before CreateScene does. Each component gets
  // Awake and OnEnable together before the next one's Awake, in the order added, and a child
  // follows its parent's components.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake",
                                              "b.OnEnable"}));
  calls.clear();
  Frames(1);
  // All Starts come before the first FixedUpdate, and each phase passes through every component
  // before the next phase begins. The single frame is expected to include a fixed step.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1.Start", "a2.Start", "b.Start", "a1.FixedUpdate", "a2.FixedUpdate",
                                              "b.FixedUpdate", "a1.Update", "a2.Update", "b.Update", "a1.LateUpdate",
                                              "a2.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesAtFirstActivationAndStartsOnce) {
  GameObject* hidden = nullptr;
  engine.CreateScene("S", [&](engine::Scene& s) {
    hidden = &s.CreateObject("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("h");
  });
  Frames(2);
  // Two whole frames pass without a callback: a component on an inactive object is neither woken
  // nor updated.
  EXPECT_TRUE(calls.empty());
  hidden->SetActive(true);
  // Awake and OnEnable happen inside SetActive itself; no frame is needed. Start waits for the
  // next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
  Frames(1);
  hidden->SetActive(false);
  hidden->SetActive(true);
  Frames(1);
  // The second activation brings only OnDisable and OnEnable, with no repeated Awake or Start. The
  // last frame leaves no entry because Recorder notes each frame callback once.
  EXPECT_EQ(calls, (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.Start", "h.FixedUpdate", "h.Update",
                                              "h.LateUpdate", "h.OnDisable", "h.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheActiveSubtreeOnly) {
  GameObject *root = nullptr, *off = nullptr;
  engine.CreateScene("S", [&](engine::Scene& s) {
    root = &s.CreateObject("root");
    root->AddComponent<Recorder>("r");
    root->CreateChild("on").AddComponent<Recorder>("on");
    off = &root->CreateChild("off");
    off->AddComponent<Recorder>("off");
    // Switched off on its own while the scene is built, so its component has never been enabled
    // when the root goes down.
    off->SetActive(false);
  });
  calls.clear();
  root->SetActive(false);
  // Parent before child, both within the SetActive call. "off" gets no OnDisable because it was
  // not enabled.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "on.OnDisable"}));
  calls.clear();
  root->SetActive(true);
  // Activating the root does not override a child's own inactive setting, so "off" stays asleep.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnEnable", "on.OnEnable"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
  GameObject* victim = nullptr;
  engine.CreateScene("S", [&](engine::Scene& s) {
    victim = &s.CreateObject("victim");
    victim->AddComponent<Recorder>("v");
    victim->CreateChild("child").AddComponent<Recorder>("c");
  });
  Frames(1);
  // Handles are taken while both objects live. The raw victim pointer must not be used once the
  // frame after Destroy has run; the handles can still be asked, and then read as empty.
  engine::Ref<GameObject> handle(victim);
  engine::Ref<Recorder> comp(victim->GetComponent<Recorder>());
  calls.clear();
  // Only marks the object: the handle still holds and no callback has run by the time the call
  // returns.
  engine.Destroy(victim);
  EXPECT_TRUE(handle) << "still there until the frame ends";
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(comp);
  // The two passes go in opposite directions. OnDisable runs from parent to child, OnDestroy from
  // child to parent, so a child is destroyed before its parent.
  EXPECT_EQ(calls, (std::vector<std::string>{"v.OnDisable", "c.OnDisable", "c.OnDestroy", "v.OnDestroy"}));
  EXPECT_EQ(engine.Find("victim"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadTearsDownTheOldSceneAndKeepsPersistentObjects) {
  engine.RegisterScene("First", [](engine::Scene& s) {
    s.CreateObject("stays").AddComponent<Recorder>("keep");
    s.CreateObject("goes").AddComponent<Recorder>("gone");
  });
  engine.RegisterScene("Second", [](engine::Scene& s) { s.CreateObject("new").AddComponent<Recorder>("new"); });
  engine.LoadSceneNow("First");
  // Has to come before the load of "Second", which tears down whatever still belongs to "First".
  engine.DontDestroyOnLoad(engine.Find("stays"));
  Frames(1);
  calls.clear();
  engine.LoadScene("Second");
  EXPECT_EQ(engine.activeSceneName(), "First") << "a load takes effect at the next frame";
  Frames(1);
  EXPECT_EQ(engine.activeSceneName(), "Second");
  // Guards the range below: begin() + 5 would run past the end of a shorter list.
  ASSERT_GE(calls.size(), 5u);
  // Only the first five entries are compared, since the new object's frame callbacks follow them.
  // The old scene is torn down before the new one wakes, and "keep" gets no OnDisable among them.
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 5),
            (std::vector<std::string>{"gone.OnDisable", "gone.OnDestroy", "new.Awake", "new.OnEnable", "new.Start"}));
  EXPECT_NE(engine.Find("stays"), nullptr);
  EXPECT_EQ(engine.Find("goes"), nullptr);
}

TEST_F(LifecycleTest, BackgroundLoadCompletesOnALaterFrameWhileTheOldSceneRuns) {
  engine.RegisterScene("A", [](engine::Scene& s) { s.CreateObject("a"); });
  engine.RegisterScene("B", [](engine::Scene& s) { s.CreateObject("b"); });
  engine.LoadSceneNow("A");
  auto load = engine.LoadSceneAsync("B");
  Frames(1);
  // One frame is not enough: the load is still pending and the old scene remains the active one.
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(engine.activeSceneName(), "A");
  // After asyncLoadFrames further frames the operation reports done and the active scene has
  // changed. Using the engine's own setting keeps the test valid if that number changes.
  Frames(engine.asyncLoadFrames);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(engine.activeSceneName(), "B");
}

TEST_F(LifecycleTest, UnknownSceneIsALogLineNotACrash) {
  // The request itself does not fail; the message is looked for after the frame in which the load
  // would have taken effect.
  engine.LoadScene("Nowhere");
  Frames(1);
  EXPECT_TRUE(LogHas("Scene 'Nowhere' cannot be loaded"));
}

TEST_F(LifecycleTest, InstantiateWakesAfterSetup) {
  // Gives the engine an active scene, which is where Instantiate is expected to place the new
  // object.
  engine.CreateScene("S");
  auto& made = engine.Instantiate("made", [](GameObject& g) {
    g.AddComponent<Recorder>("m");
    // The setup function runs before any callback, so a component can be configured before its
    // Awake sees the values.
    EXPECT_TRUE(calls.empty());
  });
  // Both callbacks have run by the time Instantiate returns, without a frame in between.
  EXPECT_EQ(calls, (std::vector<std::string>{"m.Awake", "m.OnEnable"}));
  EXPECT_EQ(made.scene(), engine.activeScene());
}

// Records the stage it sees itself in at each of its callbacks.
class StageWatcher : public engine::Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Reads the stage during the callback, which shows that the engine moves it before calling:
  // Start is noted as "Start:Running", not "Start:Enabled".
  void Note(const char* what) { calls.push_back(std::string(what) + ":" + Name(lifeStage())); }
  static const char* Name(engine::LifeStage stage) {
    switch (stage) {
      case engine::LifeStage::Created: return "Created";
      case engine::LifeStage::Awoken: return "Awoken";
      case engine::LifeStage::Enabled: return "Enabled";
      case engine::LifeStage::Running: return "Running";
      case engine::LifeStage::Disabled: return "Disabled";
      case engine::LifeStage::Destroyed: return "Destroyed";
    }
    // Reached only by a value outside the listed stages; it also gives the function a return on
    // every path.
    return "?";
  }
};

// Every move of a life, step by step: what the component sees in its callback, and where it
// stands afterwards. A component disabled before its Start goes back to Awoken and starts when it
// is next enabled; one disabled after its Start comes back Running without a second Start.
TEST_F(LifecycleTest, ALifeGoesThroughItsStagesInOrder) {
  GameObject* object = nullptr;
  StageWatcher* watcher = nullptr;
  engine.CreateScene("S", [&](engine::Scene& s) {
    object = &s.CreateObject("o");
    object->SetActive(false);
    watcher = &object->AddComponent<StageWatcher>();
  });
  // Lets the end of the test ask whether the component is gone without touching the raw pointer.
  engine::Ref<StageWatcher> handle(watcher);
  // The rows form one sequence: each starts from the stage the row before it left, so they cannot
  // be reordered or removed singly.
  const struct Step {
    const char* what;
    std::function<void()> act;
    // Exactly the callbacks this step causes; an empty list means that none may run.
    std::vector<std::string> seen;
    // The stage after the step has returned, checked separately because some steps, such as a
    // frame while disabled, cause no callback to report it.
    engine::LifeStage after;
  } steps[] = {
      {"built inactive", [] {}, {}, engine::LifeStage::Created},
      {"activated", [&] { object->SetActive(true); }, {"Awake:Awoken", "OnEnable:Enabled"}, engine::LifeStage::Enabled},
      {"disabled before its Start", [&] { watcher->SetEnabled(false); }, {"OnDisable:Awoken"}, engine::LifeStage::Awoken},
      {"a frame while disabled", [&] { Frames(1); }, {}, engine::LifeStage::Awoken},
      {"enabled again", [&] { watcher->SetEnabled(true); }, {"OnEnable:Enabled"}, engine::LifeStage::Enabled},
      {"its first frame", [&] { Frames(1); }, {"Start:Running"}, engine::LifeStage::Running},
      {"object deactivated", [&] { object->SetActive(false); }, {"OnDisable:Disabled"}, engine::LifeStage::Disabled},
      {"object activated", [&] { object->SetActive(true); }, {"OnEnable:Running"}, engine::LifeStage::Running},
      {"a frame", [&] { Frames(1); }, {}, engine::LifeStage::Running},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Drops the previous step's entries, so each row is compared with its own callbacks alone.
    calls.clear();
    step.act();
    EXPECT_EQ(calls, step.seen);
    EXPECT_EQ(watcher->lifeStage(), step.after);
  }
  calls.clear();
  // The component is Running at this point, so it passes through Disabled before Destroyed, both
  // in the next frame.
  engine.Destroy(object);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"OnDisable:Disabled", "OnDestroy:Destroyed"}));
  EXPECT_FALSE(handle);
}

// Counts every Update, in order, with the frame it came in.
class Ticker : public engine::Component {
 public:
  explicit Ticker(std::string id) : id_(std::move(id)) {}
  // Unlike Recorder, this logs each call, so the same id appears again in every frame.
  void Update() override { calls.push_back(id_); }

 private:
  std::string id_;
};
// Overrides no Update, so it must not take a place among the tickers; its entry comes after all of
// theirs although it is added second.
class LateOnly : public engine::Component {
 public:
  void LateUpdate() override { calls.push_back("late"); }
};
class QuietTicker : public Ticker {  // overrides nothing itself: inherits Ticker's Update
 public:
  using Ticker::Ticker;
};

// Each frame callback reaches the components whose class or a base of it overrides it, in the
// order they were enabled. Disabled and enabled again between two frames, a component keeps its
// place; enabled again after a frame without it, it comes last.
TEST_F(LifecycleTest, FrameCallbacksFollowWhatAClassOverridesInEnablingOrder) {
  // Holds the tickers only: indices 0, 1 and 2 are "a", "b" and "c", with LateOnly left out.
  std::vector<Ticker*> t;
  engine.CreateScene("S", [&](engine::Scene& s) {
    auto& o = s.CreateObject("o");
    t.push_back(&o.AddComponent<Ticker>("a"));
    o.AddComponent<LateOnly>();
    t.push_back(&o.AddComponent<QuietTicker>("b"));
    t.push_back(&o.AddComponent<Ticker>("c"));
  });
  Frames(1);
  // "b" shows that an Update inherited from a base class is called just like one the class
  // overrides itself.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "late"}));

  calls.clear();
  // No frame runs between these two calls, so "a" must keep its first place.
  t[0]->SetEnabled(false);
  t[0]->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "late"}));

  calls.clear();
  t[0]->SetEnabled(false);
  Frames(1);
  t[0]->SetEnabled(true);
  Frames(1);
  // Two frames in one list: "b", "c", "late" without "a", then "b", "c", "a", "late" with "a"
  // moved behind the others.
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "c", "late", "b", "c", "a", "late"}));
}

TEST_F(LifecycleTest, FindPathMatchesAncestorsInOrderActiveOrNot) {
  engine.CreateScene("S", [](engine::Scene& s) {
    auto& g1 = s.CreateObject("levelsGroup1");
    g1.CreateChild("LevelClicked_1").CreateChild("Text");
    auto& g2 = s.CreateObject("levelsGroup2");
    g2.SetActive(false);
    g2.CreateChild("Grid").CreateChild("LevelClicked_1").CreateChild("Text");
  });
  auto* t = engine.FindPath("levelsGroup2/LevelClicked_1/Text");
  ASSERT_NE(t, nullptr);
  // The path given leaves out "Grid" and still matches: each name must be an ancestor of the next,
  // not its direct parent. The group is inactive, which the default search accepts.
  EXPECT_EQ(t->Path(), "levelsGroup2/Grid/LevelClicked_1/Text");
  // Both groups contain this path; the one built first wins.
  EXPECT_EQ(engine.FindPath("LevelClicked_1/Text")->Path(), "levelsGroup1/LevelClicked_1/Text");
  // With false as second argument inactive objects are passed over, and the whole second group is
  // inactive.
  EXPECT_EQ(engine.FindPath("levelsGroup2/LevelClicked_1/Text", false), nullptr);
  // The names exist but in the opposite order, so nothing matches.
  EXPECT_EQ(engine.FindPath("Text/LevelClicked_1"), nullptr);
}

// FindWithTag stops at the first match and keeps its answer until the hierarchy changes; it must
// name what the full list names first, as the tagged objects come, wake, sleep and go, in both
// loaded scenes.
TEST_F(LifecycleTest, FindWithTagIsTheFirstOfAllWithTagThroughChanges) {
  GameObject *late = nullptr, *early = nullptr;
  engine.CreateScene("S", [&](engine::Scene& s) {
    s.CreateObject("road").CreateChild("sign");
    late = &s.CreateObject("late");
    late->tag = "CheckPoint";
    late->SetActive(false);
  });
  // Checks two things at each step: FindWithTag agrees with the front of the full list, and the
  // object is the one named here. The second check catches both searches being wrong in the same
  // way; "none" stands for no match.
  auto expect = [&](const char* want, const char* step) {
    SCOPED_TRACE(step);
    const auto all = engine.FindAllWithTag("CheckPoint");
    GameObject* found = engine.FindWithTag("CheckPoint");
    EXPECT_EQ(found, all.empty() ? nullptr : all.front());
    EXPECT_EQ(found ? found->name : std::string("none"), want);
  };
  expect("none", "nothing tagged is active");
  GameObject& made = engine.Instantiate("made", [](GameObject& o) { o.tag = "CheckPoint"; });
  expect("made", "one is created");
  // "late" was built before "made" was instantiated, so it comes first as soon as it is active.
  late->SetActive(true);
  expect("late", "an earlier one wakes");
  early = &engine.FindPath("road/sign")->CreateChild("early");
  // The tag is set when the child is already in the scene, and the next lookup must still find it.
  early->tag = "CheckPoint";
  expect("early", "a child earlier in the hierarchy");
  // Switches off "sign", not the tagged child. The child counts as inactive through its parent,
  // and the answer falls back to "late".
  early->parent()->SetActive(false);
  expect("late", "its parent sleeps");
  // The object lives on until the frame ends, but lookups must skip it at once.
  engine.Destroy(late);
  expect("made", "one on its way out");
  Frames(1);
  // Moves the object to the persistent scene before destroying it, so the lookup must also notice
  // a removal there.
  engine.DontDestroyOnLoad(&made);
  engine.Destroy(&made);
  expect("none", "the last one goes");
  Frames(1);
  GameObject& kept = engine.Instantiate("kept", [](GameObject& o) { o.tag = "CheckPoint"; });
  engine.DontDestroyOnLoad(&kept);
  expect("kept", "in the persistent scene");
  // "kept" is older and still alive, but objects of the active scene are listed ahead of
  // persistent ones.
  engine.CreateScene("T", [](engine::Scene& s) { s.CreateObject("next").tag = "CheckPoint"; });
  expect("next", "a scene loaded: the active scene comes first");
  // Nothing has changed since the last call, so this one may be served from the remembered answer
  // and must agree with the full list all the same.
  expect("next", "asked again with nothing changed");
}

}  // namespace
