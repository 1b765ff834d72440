/*
 * Keeps the frame clock and serves it to game code. BeginFrame advances a TimeState by the
 * unscaled seconds it is given. The Time accessors read the state installed by SetCurrent, or a
 * static fallback while there is none.
 */
#include "engine/time/time.h"

#include <algorithm>
#include <string>

#include "engine/app/log.h"
#include "engine/routine/routine.h"

namespace engine {

namespace {
TimeState* gCurrent = nullptr;
TimeState& State() {
  static TimeState fallback;
  return gCurrent ? *gCurrent : fallback;
}
}  // namespace

void TimeState::BeginFrame(double unscaledSeconds) {
  // NaN becomes zero too, since max keeps its first argument when the comparison is false.
  unscaledSeconds = std::max(0.0, unscaledSeconds);
  ++frameCount;
  unscaledDeltaTime = static_cast<float>(unscaledSeconds);
  unscaledTime += unscaledSeconds;
  // Capped before scaling: with the default cap, a 2-second frame at scale 0.5 adds 1/6 second.
  const double scaled = std::min(unscaledSeconds, static_cast<double>(maximumDeltaTime)) * timeScale;
  deltaTime = static_cast<float>(scaled);
  time += scaled;
  fixedAccumulator += scaled;
}

TimeState* TimeState::Current() { return gCurrent; }
void TimeState::SetCurrent(TimeState* state) { gCurrent = state; }

double Time::time() { return State().time; }
double Time::unscaledTime() { return State().unscaledTime; }
float Time::deltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::timeScale() { return State().timeScale; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
std::int64_t Time::frameCount() { return State().frameCount; }

void Time::SetTimeScale(float scale) {
  // The negated test also refuses NaN, which a plain scale < 0 would let through.
  if (!(scale >= 0)) {
    Log::Warning("Time scale must be zero or more; got " + std::to_string(scale));
    return;
  }
  State().timeScale = scale;
}

namespace detail {
double GameTimeNow() { return Time::time(); }
double RealTimeNow() { return Time::unscaledTime(); }
std::int64_t FrameNow() { return Time::frameCount(); }
}  // namespace detail

}  // namespace engine
