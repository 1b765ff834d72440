#pragma once
// The ranges that every length of a run must lie in, on the command line and in scenario files,
// so that no value given there can hold the program for ever. docs/scenarios.md lists them.
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace rescue::app {

// A headless frame lasts at least this long: a shorter one would need an endless number of
// frames to cover any time at all. A frame of more than a second is no frame rate any more.
inline constexpr double kMinFrameSeconds = 1e-4;
inline constexpr double kMaxFrameSeconds = 1.0;
// One run (`--seconds`) or one scenario command (`frames`, `seconds`, `until-active`) covers at
// most a day of game time and at most this many frames (a few minutes of a fast machine).
inline constexpr double kMaxCommandSeconds = 86400;
inline constexpr std::int64_t kMaxCommandFrames = 10'000'000;
// A scenario line (TEXT included) holds at most this many bytes.
inline constexpr std::size_t kMaxLineBytes = 65536;
// A download that holds the frame is given up after at most this long.
inline constexpr double kMaxHttpTimeoutSeconds = 300;

// The number of frames that `seconds` of game time takes at `frameSeconds` a frame, rounded up;
// a quotient a rounding error above a whole number counts as that number.
inline double FramesFor(double seconds, double frameSeconds) { return std::ceil(seconds / frameSeconds - 1e-6); }

}  // namespace rescue::app
