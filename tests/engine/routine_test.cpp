// Routines and delayed calls on the virtual clock.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/app/main_thread_queue.h"
#include "engine/time/time.h"
#include "engine/web/web_request.h"
#include "tests/support/engine_fixture.h"

namespace {

using rescue::testing::EngineTest;
using engine::Routine;
using engine::Seconds;

class Host : public engine::Component {};

class RoutineTest : public EngineTest {
 protected:
  // Before :: the compiler looks for a namespace or type and ignores variables, so engine::Scene
  // works here although engine. means the fixture's member. The tests use host directly, so
  // CreateScene has to have run this callback before a test body starts.
  RoutineTest() {
    engine.CreateScene("S", [this](engine::Scene& s) { host = &s.CreateObject("host").AddComponent<Host>(); });
  }
  Host* host = nullptr;
};

// done and at stay references inside the coroutine, so the caller's variables must outlive it.
// Unscaled time is recorded because game time would show the same length at every scale.
Routine WaitThenMark(double s, bool& done, double& at) {
  co_await Seconds(s);
  done = true;
  at = engine::Time::unscaledTime();
}

// expectedUnscaled is wait divided by scale: 1.5 at 0.01 gives 150 seconds, 2.0 at 0.5 gives 4.
struct ScaleCase {
  float scale;
  double wait;
  double expectedUnscaled;
};

// RoutineTest already brings in testing::Test, so the parameter interface alone is added;
// TestWithParam would bring in a second Test base.
class RoutineScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineScaleTest, GameTimeWaitsStretchWithTheTimeScale) {
  const auto p = GetParam();
  engine::Time::SetTimeScale(p.scale);
  bool done = false;
  double at = 0;
  host->StartRoutine(WaitThenMark(p.wait, done, at));
  RunSeconds(p.expectedUnscaled + 1.0);
  ASSERT_TRUE(done);
  EXPECT_NEAR(at, p.expectedUnscaled, 2 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 1.5, 1.5}, ScaleCase{0.01f, 1.5, 150.0},
                                           ScaleCase{0.5f, 2.0, 4.0}));

TEST_F(RoutineTest, TinyScaleStretchesTenThousandfold) {
  engine::Time::SetTimeScale(0.0001f);
  bool done = false;
  double at = 0;
  host->StartRoutine(WaitThenMark(0.001, done, at));
  // 0.001 / 0.0001 is 10 unscaled seconds, so the routine must still be waiting at 9.5 and be
  // through at 10.5.
  RunSeconds(9.5);
  EXPECT_FALSE(done);
  RunSeconds(1.0);
  EXPECT_TRUE(done);
  EXPECT_NEAR(at, 10.0, 2 * kFrame);
}

TEST_F(RoutineTest, RealSecondsIgnoreTheScale) {
  engine::Time::SetTimeScale(0.01f);
  bool done = false;
  auto r = [](bool& d) -> Routine {
    co_await engine::RealSeconds(1.0);
    d = true;
  };
  host->StartRoutine(r(done));
  RunSeconds(1.0 + 2 * kFrame);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, WaitShorterThanAFrameResumesOnTheNextFrame) {
  std::vector<std::int64_t> frames;
  auto r = [](std::vector<std::int64_t>& f) -> Routine {
    for (int i = 0; i < 3; ++i) {
      // Each turn notes its frame before waiting: the first inside StartRoutine, the other two in
      // later frames. A short wait may therefore neither resume within the same frame nor skip
      // one.
      f.push_back(engine::Time::frameCount());
      co_await Seconds(0.00025);
    }
  };
  Frames(1);
  host->StartRoutine(r(frames));
  Frames(3);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1], frames[0] + 1);
  EXPECT_EQ(frames[2], frames[1] + 1);
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAtOnce) {
  int step = 0;
  auto r = [](int& s) -> Routine {
    s = 1;
    co_await engine::NextFrame{};
    s = 2;
  };
  host->StartRoutine(r(step));
  EXPECT_EQ(step, 1);
  Frames(1);
  EXPECT_EQ(step, 2);
}

struct StopCase {
  const char* name;
  bool destroy;
};

class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, RoutineStopsWithItsObject) {
  int ticks = 0;
  auto r = [](int& t) -> Routine {
    for (;;) {
      co_await engine::NextFrame{};
      ++t;
    }
  };
  host->StartRoutine(r(ticks));
  Frames(3);
  EXPECT_EQ(ticks, 3);
  if (GetParam().destroy) {
    engine.Destroy(&host->gameObject());
    Frames(1);  // destruction comes at the end of this frame, after its routine tick
  } else {
    host->gameObject().SetActive(false);
  }
  // Discards the tick that the destroy case still gets in its last frame.
  ticks = 0;
  Frames(3);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
  // After the destruction host has no object behind it, so it is used again only in the deactivate
  // case.
  if (!GetParam().destroy) {
    host->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(ticks, 0) << "a stopped routine does not come back on reactivation";
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, RoutineStopTest, ::testing::Values(StopCase{"deactivate", false}, StopCase{"destroy", true}),
                         [](auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, RoutineMayDeactivateItsOwnObject) {
  int after = 0;
  auto r = [](Host* h, int& a) -> Routine {
    co_await engine::NextFrame{};
    h->gameObject().SetActive(false);
    ++a;  // the frame finishes this step, then the routine is gone
    co_await engine::NextFrame{};
    ++a;
  };
  host->StartRoutine(r(host, after));
  Frames(4);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutinesRunInOrder) {
  std::vector<std::string> log;
  auto inner = [](std::vector<std::string>& l) -> Routine {
    l.push_back("inner start");
    co_await Seconds(0.5);
    l.push_back("inner end");
  };
  // The coroutine reads inner out of the closure, not out of its own frame, so outer must stay
  // alive until the routine has ended; as a local of the test it does.
  auto outer = [inner](std::vector<std::string>& l) -> Routine {
    l.push_back("outer start");
    co_await inner(l);
    l.push_back("outer after inner");
    co_await inner(l);
    l.push_back("outer end");
  };
  host->StartRoutine(outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  // The first inner wait ends near 0.5 and the second starts at once, ending near 1.0. That makes
  // five entries at 0.6 seconds and seven at 1.2.
  RunSeconds(0.6);
  EXPECT_EQ(log.back(), "inner start");
  EXPECT_EQ(log.size(), 5u);
  RunSeconds(0.6);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after inner",
                                           "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, UntilWaitsForThePredicate) {
  bool flag = false, done = false;
  auto r = [](bool& f, bool& d) -> Routine {
    co_await engine::Until([&f] { return f; });
    d = true;
  };
  host->StartRoutine(r(flag, done));
  Frames(5);
  EXPECT_FALSE(done);
  flag = true;
  Frames(1);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, InvokeAndInvokeRepeatingWithCancel) {
  int once = 0, repeated = 0;
  host->Invoke("once", [&] { ++once; }, 1.0f);
  host->InvokeRepeating("rep", [&] { ++repeated; }, 0.0f, 0.5f);
  Frames(1);
  EXPECT_EQ(repeated, 1) << "a repeating call with no delay runs in the first frame";
  // The repeating call is due near 0, 0.5 and 1.0, so three runs are expected by now; the next
  // would come near 1.5.
  RunSeconds(1.05);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 3);
  EXPECT_TRUE(host->IsInvoking("rep"));
  host->CancelInvoke("rep");
  EXPECT_FALSE(host->IsInvoking("rep"));
  RunSeconds(2);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 3);
}

TEST_F(RoutineTest, RepeatingCallCanCancelItselfAndDiesWithItsObject) {
  int calls = 0;
  host->InvokeRepeating("self", [&] {
    // Cancels during its own second call, near 0.5 seconds, so the call must be removable while it
    // is running.
    if (++calls == 2) host->CancelInvoke();
  }, 0.0f, 0.5f);
  RunSeconds(3);
  EXPECT_EQ(calls, 2);
  int other = 0;
  host->InvokeRepeating("other", [&] { ++other; }, 0.0f, 0.1f);
  Frames(1);
  host->gameObject().SetActive(false);
  RunSeconds(1);
  // The one call came in the first frame; at 0.1 seconds apart, more would have followed during
  // the second after deactivation.
  EXPECT_EQ(other, 1);
}

TEST_F(RoutineTest, AwaitsAWebRequestUntilItIsDone) {
  // Port 1 on loopback refuses at once: a request that ends without any outside network.
  auto request = engine::WebRequest::Get("http://127.0.0.1:1/");
  request->Send();
  bool resumed = false;
  auto r = [](std::shared_ptr<engine::WebRequest> req, bool& done) -> Routine {
    co_await req;
    done = true;
  };
  host->StartRoutine(r(request, resumed));
  EXPECT_FALSE(resumed);
  // The network answers in real time, not on the virtual clock, so each round waits up to 50 ms
  // for work on the main thread before it runs a frame. 400 rounds limit the waiting to about 20
  // seconds.
  for (int i = 0; i < 400 && !resumed; ++i) {
    engine::MainThreadQueue::Instance().WaitForWork(std::chrono::milliseconds(50));
    Frames(1);
  }
  ASSERT_TRUE(resumed);
  EXPECT_TRUE(request->isNetworkError());
}

TEST_F(RoutineTest, StartOnAnInactiveObjectRunsNothing) {
  host->gameObject().SetActive(false);
  int step = 0;
  auto r = [](int& s) -> Routine {
    s = 1;
    co_return;
  };
  // Making the routine runs none of its body, so step stays 0 when StartRoutine turns it down.
  EXPECT_FALSE(host->StartRoutine(r(step)));
  EXPECT_EQ(step, 0);
  EXPECT_TRUE(LogHas("Routine not started"));
}

}  // namespace
