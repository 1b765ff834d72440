#pragma once
// The time of frames that are stepped and then drawn by the headless painter, the update and the
// drawing kept apart and reported as the counters "update_us" and "draw_us" of a benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "engine/core/engine.h"
#include "frontend/headless_picture.h"

namespace bench {

class DrawnFrameTimes {
 public:
  // Runs `step`, then paints `engine` with `painter`, timing each. False, with the benchmark
  // skipped, when there is no software renderer to paint with: the caller leaves its loop.
  template <class Step>
  bool Frame(benchmark::State& state, frontend::HeadlessPainter& painter, engine::Engine& engine, Step&& step) {
    const auto start = Clock::now();
    step();
    const auto drawn = Clock::now();
    if (!painter.Paint(engine)) {
      state.SkipWithError("no software renderer");
      return false;
    }
    const auto end = Clock::now();
    updateSeconds_ += std::chrono::duration<double>(drawn - start).count();
    drawSeconds_ += std::chrono::duration<double>(end - drawn).count();
    ++frames_;
    return true;
  }

  // Sets the two counters to the mean of the frames timed; nothing when none was.
  void Report(benchmark::State& state) const {
    if (frames_ == 0) return;
    state.counters["update_us"] = updateSeconds_ / static_cast<double>(frames_) * 1e6;
    state.counters["draw_us"] = drawSeconds_ / static_cast<double>(frames_) * 1e6;
  }

 private:
  using Clock = std::chrono::steady_clock;
  double updateSeconds_ = 0, drawSeconds_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace bench
