// The order of callbacks written down in engine/core/lifecycle.md.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/support/engine_fixture.h"

namespace {

using rescue::testing::EngineTest;
using engine::GameObject;

std::vector<std::string> calls;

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
    if (frames_[what]++ == 0) calls.push_back(id_ + "." + what);
  }
  std::string id_;
  std::map<std::string, int> frames_;
};

class LifecycleTest : public EngineTest {
 protected:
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
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>("h");
    EXPECT_TRUE(calls.empty()) << "nothing wakes while the builder runs";
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake",
                                              "b.OnEnable"}));
  calls.clear();
  Frames(1);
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
  EXPECT_TRUE(calls.empty());
  hidden->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
  Frames(1);
  hidden->SetActive(false);
  hidden->SetActive(true);
  Frames(1);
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
    off->SetActive(false);
  });
  calls.clear();
  root->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "on.OnDisable"}));
  calls.clear();
  root->SetActive(true);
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
  engine::Ref<GameObject> handle(victim);
  engine::Ref<Recorder> comp(victim->GetComponent<Recorder>());
  calls.clear();
  engine.Destroy(victim);
  EXPECT_TRUE(handle) << "still there until the frame ends";
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(comp);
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
  engine.DontDestroyOnLoad(engine.Find("stays"));
  Frames(1);
  calls.clear();
  engine.LoadScene("Second");
  EXPECT_EQ(engine.activeSceneName(), "First") << "a load takes effect at the next frame";
  Frames(1);
  EXPECT_EQ(engine.activeSceneName(), "Second");
  ASSERT_GE(calls.size(), 5u);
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
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(engine.activeSceneName(), "A");
  Frames(engine.asyncLoadFrames);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(engine.activeSceneName(), "B");
}

TEST_F(LifecycleTest, UnknownSceneIsALogLineNotACrash) {
  engine.LoadScene("Nowhere");
  Frames(1);
  EXPECT_TRUE(LogHas("Scene 'Nowhere' cannot be loaded"));
}

TEST_F(LifecycleTest, InstantiateWakesAfterSetup) {
  engine.CreateScene("S");
  auto& made = engine.Instantiate("made", [](GameObject& g) {
    g.AddComponent<Recorder>("m");
    EXPECT_TRUE(calls.empty());
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"m.Awake", "m.OnEnable"}));
  EXPECT_EQ(made.scene(), engine.activeScene());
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
  EXPECT_EQ(t->Path(), "levelsGroup2/Grid/LevelClicked_1/Text");
  EXPECT_EQ(engine.FindPath("LevelClicked_1/Text")->Path(), "levelsGroup1/LevelClicked_1/Text");
  EXPECT_EQ(engine.FindPath("levelsGroup2/LevelClicked_1/Text", false), nullptr);
  EXPECT_EQ(engine.FindPath("Text/LevelClicked_1"), nullptr);
}

}  // namespace
