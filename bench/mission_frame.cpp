// One headless frame of a running mission in the gameplay scene "Env": the whole city with its
// traffic and crowds, the panels, the level set-up and the autopilot driving the ambulance
// between the checkpoints of a long level. A three-minute mission (10 800 frames) has to
// simulate in under two seconds, so a frame has to stay under 200 us.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/running_mission.h"

namespace {

using bench::RunningMission;

void BM_MissionFrame(benchmark::State& state) {
  RunningMission mission;
  std::int64_t frames = 0, restarts = 0;
  for (auto _ : state) {
    mission.Frame();
    ++frames;
    if (mission.Over()) {
      state.PauseTiming();
      mission.Restart();
      ++restarts;
      state.ResumeTiming();
    }
  }
  state.counters["cars"] = mission.Cars();
  state.counters["walkers"] = mission.Walkers();
  state.counters["restarts"] = static_cast<double>(restarts);
  // Seconds of mission simulated per second of CPU.
  state.counters["speedup"] = benchmark::Counter(static_cast<double>(frames) * RunningMission::kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);
// The same 1,800 frames (30 s of the mission) on every run, for a profiler to count:
// `valgrind --tool=callgrind --toggle-collect='bench::RunningMission::Frame()'
// bench_mission_frame --benchmark_filter=frames`.
BENCHMARK(BM_MissionFrame)->Name("BM_MissionFrame/frames:1800")->Unit(benchmark::kMicrosecond)->Iterations(1800);

}  // namespace
