#pragma once
// Time as the game sees it.
//
// Each frame the front end's clock (real in the window, virtual in headless runs) reports how
// much unscaled time passed. Game time advances by that amount, capped at maximumDeltaTime and
// multiplied by the time scale; physics steps in fixed slices of game time. So a time scale of
// 0.01 stretches every game-time wait and physics a hundredfold, 0.0001 ten-thousandfold, while
// real-time waits (RealSeconds) and unscaled time ignore the scale. Game time is kept in double
// precision so that tiny scaled steps still add up.
#include <cstdint>

namespace engine {

class TimeState {
 public:
  double time = 0;           // game time since start
  double unscaledTime = 0;   // real (or virtual) time since start
  float deltaTime = 0;       // game time of this frame
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 1.0f / 60.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;

  // Starts a new frame of `unscaledSeconds`.
  void BeginFrame(double unscaledSeconds);

  static TimeState* Current();
  static void SetCurrent(TimeState* state);
};

// Read-only view for components, plus the time scale they may set.
class Time {
 public:
  static double time();
  static double unscaledTime();
  static float deltaTime();  // the fixed step inside FixedUpdate
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are refused with a warning
  static float fixedDeltaTime();
  static std::int64_t frameCount();
};

}  // namespace engine
