// The scene props: the stone generator with its self-destruct, the pickup remover, the control
// panel's slow motion and the cut scene's play-once gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/routine/routine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "game/destroyer_to_rock.h"
#include "game/game_clips.h"
#include "game/health_up_script.h"
#include "game/start_cut_scene.h"
#include "game/state/pref_keys.h"
#include "game/state/shared_names.h"
#include "game/stone_genrator.h"
#include "game/switch_controlls.h"
#include "kits/walker/player_walker.h"
#include "tests/game/mission_fixture.h"

namespace rescue::testing {
namespace {

using engine::GameObject;
using engine::Vec3;

class PropsTest : public GameTest {
 protected:
  // Inactive objects are found too, so a null result means the object is gone and not merely
  // hidden.
  GameObject* Named(const char* name) { return engine.FindPath(name, true); }
};

// ---------------------------------------------------------------- stones

class StoneTest : public PropsTest {
 protected:
  // What was seen of one stone. Times are game time, and -1 means the event has not been seen: a
  // stone with gone still at -1 was alive when watching ended.
  struct Life {
    double born = -1, gone = -1;
    Vec3 velocity{};
    Vec3 startedAt{};
  };

  // The scene builder runs inside CreateScene, so `made` is set before it is dereferenced at the
  // end. The component belongs to the scene; the reference is good as long as that scene is.
  StoneGenrator& Quarry(float interval, bool withSpawnPoint = true) {
    StoneGenrator* made = nullptr;
    engine.CreateScene("Quarry", [&](engine::Scene& s) {
      GameObject& g = s.CreateObject("StoneGenrator");
      made = &g.AddComponent<StoneGenrator>();
      made->stoneGenratTiming = interval;
      if (withSpawnPoint) {
        made->stonePosition = &g.CreateChild("stonePosition");
        made->stonePosition->transform.SetPosition({5, 0, 7});
        // The spawn point is turned east on purpose, so that a stone taking its direction from it
        // would show up as velocity along x.
        made->stonePosition->transform.SetYaw(90);  // stones still roll north
      }
      // The stone is a name plus a function that equips each new object. DestroyerToRock is both
      // what removes the stone and the component by which Watch finds it.
      made->stone = {"Stone", [](GameObject& o) {
                       o.tag = names::kTagGameOver;
                       o.AddComponent<engine::Rigidbody>();
                       o.AddComponent<engine::CircleCollider>().radius = 0.4f;
                       o.AddComponent<DestroyerToRock>();
                     }};
    });
    return *made;
  }

  // Runs `seconds` of unscaled time, noting when each stone appeared (game time) and went.
  void Watch(double seconds) {
    // The loop ends by unscaled time while births and removals are stamped in game time, so a
    // slowed clock shortens what is recorded but not how long the loop runs.
    const double end = engine::Time::unscaledTime() + seconds;
    while (engine::Time::unscaledTime() < end) {
      Frames(1);
      const double now = engine::Time::time();
      std::map<std::uint32_t, bool> seen;
      for (auto* rock : engine.FindObjectsOfType<DestroyerToRock>()) {
        // Index and version are packed into one key, so objects that share an index but differ in
        // version are separate stones. Index 3 with version 2 gives 3 * 65536 + 2 = 196610.
        const std::uint32_t id = rock->gameObject().Id().index * 65536u + rock->gameObject().Id().version;
        seen[id] = true;
        Life& life = lives[id];
        // Birth and starting place are taken at the first sighting, at the end of a frame, so they
        // can lag the real creation by up to a frame.
        if (life.born < 0) {
          life.born = now;
          life.startedAt = rock->transform().position();
        }
        // Overwritten on each sighting, so the last velocity before the stone went is the one
        // kept.
        if (auto* body = rock->gameObject().GetComponent<engine::Rigidbody>()) life.velocity = body->velocity();
      }
      // A known stone absent from this frame's search has just gone. The check on gone keeps later
      // frames from moving that time.
      for (auto& [id, life] : lives)
        if (!seen.count(id) && life.gone < 0) life.gone = now;
    }
  }

  std::vector<Life> Stones() const {
    std::vector<Life> out;
    for (auto& [id, life] : lives) out.push_back(life);
    // The map is ordered by id, which need not follow the order of creation; the interval check
    // needs neighbours in time.
    std::sort(out.begin(), out.end(), [](const Life& a, const Life& b) { return a.born < b.born; });
    return out;
  }

  std::map<std::uint32_t, Life> lives;
};

TEST_F(StoneTest, AStoneRollsNorthEveryIntervalOfGameTimeAndEachGoesTenSecondsLater) {
  Quarry(2);
  Watch(30);
  const std::vector<Life> stones = Stones();
  // Thirty seconds at one stone every two seconds is about 15; one fewer is allowed because the
  // last is due right at the end.
  ASSERT_GE(stones.size(), 14u);
  // Events are noticed once per frame, so times can be off by one frame; the small extra absorbs
  // rounding.
  const double frame = kFrame + 1e-6;
  for (std::size_t i = 0; i < stones.size(); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      EXPECT_NEAR(stones[i].born - stones[i - 1].born, 2.0, frame);
    }
    EXPECT_NEAR(stones[i].startedAt.x, 5, 1e-3);
    EXPECT_NEAR(stones[i].velocity.x, 0, 1e-3);
    EXPECT_NEAR(stones[i].velocity.z, 1, 1e-3);
    // Stones made in the last ten seconds are still alive and have no removal time to compare.
    if (stones[i].gone >= 0) {
      EXPECT_NEAR(stones[i].gone - stones[i].born, DestroyerToRock::kLifeSeconds, frame);
    }
  }
  // The first stone comes after one full interval, not at the start.
  EXPECT_NEAR(stones.front().born, 2.0, 2 * frame);
  // About five at a time: ten seconds of life, one every two seconds.
  EXPECT_EQ(engine.FindObjectsOfType<DestroyerToRock>().size(), 5u);
}

TEST_F(StoneTest, TheIntervalIsGameTimeSoASlowClockMakesFewerStones) {
  Quarry(2);
  engine::Time::SetTimeScale(0.25f);
  Watch(20);  // five seconds of game time
  // In five seconds of game time stones are due at 2 and 4; the third would come at 6.
  EXPECT_EQ(Stones().size(), 2u);
  engine::Time::SetTimeScale(1);
}

TEST_F(StoneTest, WithoutASpawnPointItMakesNoStonesAndSaysSoOnce) {
  Quarry(1, false);
  // Five intervals pass, so a message repeated per interval would be counted more than once.
  Watch(5);
  EXPECT_TRUE(Stones().empty());
  EXPECT_EQ(LogCount("has no stonePosition; no stones"), 1);
}

TEST_F(PropsTest, AnyObjectWithDestroyerToRockGoesTenSecondsAfterItWasMade) {
  engine.CreateScene("Props");
  Frames(3);
  // The clock is read just before the rock is made, after a few frames have passed, so the
  // lifetime is measured from creation and not from the scene's start.
  const double made = engine::Time::time();
  engine.Instantiate("rock", [](GameObject& o) { o.AddComponent<DestroyerToRock>(); });
  while (engine::Time::time() < made + DestroyerToRock::kLifeSeconds - 0.05) Frames(1);
  // The rock is checked on both sides of its deadline: still there about 0.05 s before it, gone
  // four frames later.
  EXPECT_NE(Named("rock"), nullptr);
  Frames(4);
  EXPECT_EQ(Named("rock"), nullptr);
}

// ---------------------------------------------------------------- pickups

TEST_F(PropsTest, ThePlayerTakesHealthAndSwordPickupsOffTheStreetAndNothingElse) {
  GameObject* player = nullptr;
  engine.CreateScene("Street", [&](engine::Scene& s) {
    player = &s.CreateObject("Player");
    kits::PlayerWalker::AddTo(*player);
    player->AddComponent<HealthUp_Script>();
    auto pickup = [&s](const char* name, const char* tag, Vec3 at) {
      GameObject& o = s.CreateObject(name);
      o.tag = tag;
      o.transform.SetPosition(at);
      // The box reaches 0.4 either side of its centre, so the pickup at 10 begins at 9.6.
      o.AddComponent<engine::BoxCollider>().size = {0.8f, 1, 0.8f};
    };
    pickup("health", "Health_", {0, 0, 10});
    pickup("sword", "PikSword", {10, 0, 0});
    pickup("bin", "Untagged", {-10, 0, 0});
  });
  Frames(1);
  // Each stop puts the player's centre 0.5 short of a pickup's, 0.1 outside its box, so the
  // player's own width makes the contact. The last stop is the untagged bin, which has to survive
  // the same touch.
  for (Vec3 at : {Vec3{0, 0, 9.5f}, Vec3{9.5f, 0, 0}, Vec3{-9.5f, 0, 0}}) {
    player->transform.SetPosition(at);
    Frames(2);
  }
  EXPECT_EQ(Named("health"), nullptr);
  EXPECT_EQ(Named("sword"), nullptr);
  EXPECT_NE(Named("bin"), nullptr);
}

// ---------------------------------------------------------------- control panel

// Records when a wait of game time, started at once, ends.
class Waiter : public engine::Component {
 public:
  // Set when the wait ends; the test clears it before starting a second wait on the same
  // component.
  bool done = false;
  engine::Routine Wait(double seconds) {
    co_await engine::Seconds(seconds);
    done = true;
  }
};

TEST_F(PropsTest, TheControlPanelSlowsWaitsAndPhysicsTenThousandTimesUntilClosed) {
  SwitchControlls_* panel = nullptr;
  Waiter* waiter = nullptr;
  engine::Rigidbody* ball = nullptr;
  engine.CreateScene("Controls", [&](engine::Scene& s) {
    GameObject& ui = s.CreateObject("UI");
    panel = &ui.AddComponent<SwitchControlls_>();
    panel->panleMy = &ui.CreateChild("panleMy");
    // Hidden to begin with, so that finding it active after SwitchPanel shows that the call opened
    // it.
    panel->panleMy->SetActive(false);
    waiter = &s.CreateObject("waiter").AddComponent<Waiter>();
    GameObject& b = s.CreateObject("ball");
    ball = &b.AddComponent<engine::Rigidbody>();
    b.AddComponent<engine::CircleCollider>();
  });
  Frames(1);
  ball->SetVelocity({1, 0, 0});
  panel->SwitchPanel();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), SwitchControlls_::kPanelTimeScale);
  EXPECT_TRUE(panel->panleMy->activeSelf());
  // Started after the slowdown, so the whole half second runs on the slow clock.
  waiter->StartRoutine(waiter->Wait(0.5));

  // Half a second of game time is 5000 s on the clock; frames of a third of a second keep it short.
  const double start = engine::Time::unscaledTime();
  // At speed 1 the distance equals the game time. 4990 s at a ten-thousandth is 0.499 s, room for
  // 29 whole steps of 1/60 s or about 0.483, which lies within 0.02 of the expected 0.49.
  const double x0 = ball->transform().position().x;
  while (engine::Time::unscaledTime() < start + 4990) engine.Step(1.0 / 3);
  EXPECT_FALSE(waiter->done);
  // Physics steps in fixed slices of game time, so the distance is whole steps of 1/60 s.
  EXPECT_NEAR(ball->transform().position().x - x0, 0.49, 0.02);
  while (engine::Time::unscaledTime() < start + 5010) engine.Step(1.0 / 3);
  // 5010 s on the clock is 0.501 s of game time, just past the half second; at 4990 s it was just
  // short of it.
  EXPECT_TRUE(waiter->done);

  panel->SwitchPanel_Off();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(panel->panleMy->activeSelf());
  waiter->done = false;
  waiter->StartRoutine(waiter->Wait(0.5));
  // At normal speed the same wait ends within 0.52 s, so closing the panel really gave the clock
  // back.
  RunSeconds(0.52);
  EXPECT_TRUE(waiter->done);
}

// ---------------------------------------------------------------- cut-scene gate

class CutSceneGateTest : public PropsTest {
 protected:
  void RegisterCutScene(bool withMenu) {
    engine.RegisterScene("CutScene", [](engine::Scene& s) {
      AddSoundPlayer(s.CreateObject("soundController"));
      s.CreateObject("StartCutScene").AddComponent<StartCutScene>();
    });
    // An empty scene will do, since the tests look no further than the active scene's name.
    if (withMenu) engine.RegisterScene("MainMenu", [](engine::Scene&) {});
  }
  StartCutScene* Gate() { return engine.FindObjectOfType<StartCutScene>(); }
};

TEST_F(CutSceneGateTest, TheFirstTimeTheCutScenePlaysAndIsMarkedAsShown) {
  RegisterCutScene(true);
  engine.LoadSceneNow("CutScene");
  Frames(2);
  EXPECT_EQ(engine.activeSceneName(), "CutScene");
  ASSERT_NE(Gate(), nullptr);
  EXPECT_TRUE(Gate()->playing());
  // Reading with a default of 0 tells a missing mark from a written one, so 1 means the cut scene
  // stored it.
  EXPECT_EQ(engine::Prefs::GetInt(keys::kMainCutScene, 0), 1);
  EXPECT_EQ(Played(engine::AudioEvent::Kind::Play, "ingameMusic"), 1);
}

TEST_F(CutSceneGateTest, LaterTheMainMenuLoadsAtOnce) {
  RegisterCutScene(true);
  // The mark must be stored before the load, because the gate decides as the scene starts.
  engine::Prefs::SetInt(keys::kMainCutScene, 1);
  engine.LoadSceneNow("CutScene");
  Frames(2);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  EXPECT_EQ(engine::Prefs::GetInt(keys::kMainCutScene, 0), 1);
}

TEST_F(CutSceneGateTest, WithoutAMainMenuItSaysSoAndStays) {
  RegisterCutScene(false);
  engine::Prefs::SetInt(keys::kMainCutScene, 1);
  engine.LoadSceneNow("CutScene");
  Frames(2);
  EXPECT_EQ(engine.activeSceneName(), "CutScene");
  // Being marked as shown is enough to keep the cut scene from playing, even though there is no
  // menu to move on to.
  EXPECT_FALSE(Gate()->playing());
  EXPECT_TRUE(LogHas("StartCutScene: there is no scene \"MainMenu\" to go to; staying in CutScene"));
}

}  // namespace
}  // namespace rescue::testing
