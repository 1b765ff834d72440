// A whole frame of a running mission as the desktop game makes it, at 1280 x 720: the step of
// the gameplay scene (city, traffic, crowds, the autopilot driving) and the drawing of the world,
// the HUD, the mini-map and the labels by the window's painters on SDL's software renderer, which
// needs no display. The platform asks for 300 frames a second: under 3.3 ms a frame. The
// counters split the time between the update and the drawing. The second benchmark paints the
// still city shape by shape every frame instead of copying it from its layer, for comparison.
#include <benchmark/benchmark.h>

#include "bench/support/drawn_frame_times.h"
#include "bench/support/running_mission.h"
#include "frontend/headless_picture.h"

namespace {

void RunFrames(benchmark::State& state, bool cityLayer) {
  bench::RunningMission mission;
  frontend::HeadlessPainter painter(1280, 720, cityLayer);
  bench::DrawnFrameTimes times;
  for (auto _ : state) {
    if (!times.Frame(state, painter, mission.engine(), [&] { mission.Frame(); })) break;
    if (mission.Over()) {
      state.PauseTiming();
      mission.Restart();
      state.ResumeTiming();
    }
  }
  times.Report(state);
  state.counters["cars"] = mission.Cars();
}
void BM_MissionFrameDrawn(benchmark::State& state) { RunFrames(state, true); }
void BM_MissionFrameDrawnShapeByShape(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_MissionFrameDrawn)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_MissionFrameDrawnShapeByShape)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
