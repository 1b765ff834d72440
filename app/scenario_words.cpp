/*
 * Cuts a scenario line into words and reads them as numbers or switches, accepting a word only if
 * all of it fits.
 */
#include "app/scenario_words.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rescue::app {

// `text` and `rest` must be different strings: `rest` is written before `text` is read for the
// last time.
std::string NextWord(const std::string& text, std::string& rest) {
  const auto space = text.find(' ');
  if (space == std::string::npos) {
    rest.clear();
    return text;
  }
  rest = text.substr(space + 1);
  return text.substr(0, space);
}

bool ParseInt(const std::string& s, int& out) {
  // Takes no leading blank or plus sign, so "+5" is refused, as is "5x".
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The finite test refuses "inf", "nan" and overflows such as "1e999".
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

bool YesNo(const std::string& word, const char* yes, const char* no, bool& out) {
  if (word == yes) {
    out = true;
    return true;
  }
  if (word == no) {
    out = false;
    return true;
  }
  return false;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace rescue::app
