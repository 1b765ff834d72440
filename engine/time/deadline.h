#pragma once
// A bound in real (steady-clock) time that several waits share: `seconds` counted from `start`.
// A job made of many downloads gives each of them the same deadline, so the job as a whole
// ends within one bound however many steps it has. Not game time: the virtual clock of headless
// runs does not move it.
#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

struct Deadline {
  std::chrono::steady_clock::time_point start;
  double seconds = 0;

  // `seconds` from now; a value that is not a sane length counts as none at all.
  static Deadline FromNow(double boundSeconds) { return {std::chrono::steady_clock::now(), Sane(boundSeconds)}; }

  // Rounded up, so a wait is never a hair shorter than the bound that was named.
  std::chrono::steady_clock::time_point at() const {
    return start + std::chrono::ceil<std::chrono::steady_clock::duration>(std::chrono::duration<double>(Sane(seconds)));
  }
  bool passed() const { return std::chrono::steady_clock::now() >= at(); }

  static double Sane(double s) { return std::isfinite(s) ? std::clamp(s, 0.0, 86'400.0) : 0.0; }
};

}  // namespace engine
