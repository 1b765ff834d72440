#pragma once
// One short line the program puts on screen for a moment, over everything the game draws, so a
// press that could not do what it promised still answers ("Video skipped: no reward", "No
// browser found to open ..."). Each notice is also an info line of the engine log. A newer
// notice replaces the one up. Time is unscaled: a paused game still shows its notice for the
// same seconds. Main thread only; the front end paints Current() once a frame.
#include <string>

namespace engine {

class Notice {
 public:
  static constexpr double kSeconds = 2;

  static void Post(std::string text, double seconds = kSeconds);
  // The notice up now, or empty once its seconds have passed.
  static std::string Current();
  static void Clear();
};

}  // namespace engine
