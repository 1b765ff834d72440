/*
 * Holds one notice in a function-local static; expiry is only checked on reading, so an old text
 * stays stored until replaced or cleared.
 */
#include "engine/ui/notice.h"

#include <utility>

#include "engine/app/log.h"
#include "engine/time/time.h"

namespace engine {

namespace {
struct Shown {
  std::string text;
  double until = 0;  // unscaled time
};
Shown& S() {
  static Shown shown;
  return shown;
}
}  // namespace

void Notice::Post(std::string text, double seconds) {
  // Logged first, because the next line moves the text away.
  Log::Info(text);
  S() = {std::move(text), Time::unscaledTime() + seconds};
}

std::string Notice::Current() {
  const Shown& s = S();
  if (s.text.empty() || Time::unscaledTime() >= s.until) return {};
  return s.text;
}

void Notice::Clear() { S() = {}; }

}  // namespace engine
