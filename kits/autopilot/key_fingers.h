#pragma once
// Works the arrow keys like a person's fingers for the autopilot's key driver: what the
// autopilot asks for reaches the keys `reactionSeconds` later, as whole presses of at least
// `minPressSeconds`; a half-way value becomes taps whose share of time held matches it. Owned by
// one Autopilot; Ask and Play are called from its Update on the main thread.
#include <deque>

#include "engine/input/input.h"

namespace kits {

class KeyFingers {
 public:
  float reactionSeconds = 0.2f;
  float minPressSeconds = 0.1f;

  // What the autopilot wants on the two axes at unscaled time `now`.
  void Ask(double now, float horizontal, float vertical);
  // Presses and releases keys for the frame at `now`, `dt` unscaled seconds after the last.
  void Play(double now, float dt);
  // Lets go of every key it holds and forgets what was asked.
  void LetGo();

 private:
  struct Wish {
    double at;
    float horizontal, vertical;
  };
  // One axis worked by its two keys (minus, plus): which is held (-1, 0, +1), since when, and
  // how far the time held lags behind the value asked for.
  struct Finger {
    engine::Key minus, plus;
    int held = 0;
    double since = -1e9;
    float lag = 0;
    void Work(float wanted, double now, float dt, float minPress);
    void Release();
  };
  std::deque<Wish> wishes_;
  Wish current_{0, 0, 0};
  Finger steer_{engine::Key::Left, engine::Key::Right};
  Finger pedal_{engine::Key::Down, engine::Key::Up};
};

}  // namespace kits
