// Cost of one headless frame: 1,000 objects with one updating component each, and 200 routines
// waiting on game time. The first frame, which starts everything, runs through RunFrames and the
// measured ones through Step, so that a profile tells the two apart (bench/README.md).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/routine/routine.h"

namespace {

class Spinner : public engine::Component {
 public:
  void Update() override { transform().SetLocalEulerAngles({0, angle += 1.0f, 0}); }
  float angle = 0;
};

class Waiter : public engine::Component {
 public:
  void Start() override { StartRoutine(Loop()); }
  engine::Routine Loop() {
    for (;;) co_await engine::Seconds(3600);
  }
};

void BM_HeadlessFrame(benchmark::State& state) {
  engine::Engine e;
  e.CreateScene("Bench", [](engine::Scene& s) {
    for (int i = 0; i < 1000; ++i) {
      auto& o = s.CreateObject("spinner");
      o.AddComponent<Spinner>();
      if (i < 200) o.AddComponent<Waiter>();
    }
  });
  e.RunFrames(1, 1.0 / 60.0);  // starts everything
  for (auto _ : state) e.Step(1.0 / 60.0);
  state.counters["routines"] = static_cast<double>(e.scheduler().RoutineCount());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
