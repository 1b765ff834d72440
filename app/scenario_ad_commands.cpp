/*
 * Turns the words after an ad command into calls on the hooks in step.hooks.ads, or into a
 * comparison with what those hooks report. Each handler checks the whole line first, then that the
 * hook it needs is set, and only then calls it, so a malformed line changes nothing in the game.
 * An empty verdict means success; a string is the failure text.
 */
#include "app/scenario_ad_commands.h"

#include <array>
#include <charconv>
#include <sstream>

#include "app/scenario_words.h"

namespace rescue::app::commands {

namespace {

constexpr std::array<const char*, 3> kStandInNetworks = {"ADMOB", "PLINTH", "IRONSOURCE"};
// KAVOADS can be counted but not driven: `expect-ad KAVOADS banner 1` is accepted, while `ads
// KAVOADS fill no` is malformed.
constexpr std::array<const char*, 4> kShowingNetworks = {"ADMOB", "PLINTH", "IRONSOURCE", "KAVOADS"};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

template <std::size_t N>
bool OneOf(const std::string& word, const std::array<const char*, N>& names) {
  for (const char* name : names)
    if (word == name) return true;
  return false;
}

ScenarioVerdict NoStandIns() { return "expected ad network stand-ins to drive, got none"; }

// Whether the words of an `ads` line fit one of its forms.
bool AdsLineFits(const std::string& rest, const std::vector<std::string>& w) {
  // Compared with the verbatim rest, so `close` with a blank after it is refused although it
  // splits into the same single word.
  if (w.size() == 1 && w[0] == "close") return rest == "close";
  if (w.size() != 3 || !(w[0] == "all" || OneOf(w[0], kStandInNetworks))) return false;
  if (w[1] == "fill") return w[2] == "yes" || w[2] == "no";
  if (w[1] == "end") return w[2] == "finish" || w[2] == "skip" || w[2] == "fail";
  return false;
}

}  // namespace

ScenarioVerdict Ads(const ScenarioStep& step) {
  const AdHooks& hooks = step.hooks.ads;
  const auto w = Words(step.rest);
  if (!AdsLineFits(step.rest, w)) return step.Malformed();
  if (w[0] == "close") {
    if (!hooks.closeAd) return NoStandIns();
    if (!hooks.closeAd()) return "expected an ad on screen to close, got none";
    return std::nullopt;
  }
  std::vector<std::string> networks;
  if (w[0] == "all") {
    networks.assign(kStandInNetworks.begin(), kStandInNetworks.end());
  } else {
    networks.push_back(w[0]);
  }
  if (w[1] == "fill") {
    if (!hooks.setFill) return NoStandIns();
    for (const auto& n : networks) hooks.setFill(n, w[2] == "yes");
  } else {
    if (!hooks.setEnd) return NoStandIns();
    // Fail needs no test of its own, because AdsLineFits has let through only finish, skip and
    // fail.
    const AdEnd end = w[2] == "finish" ? AdEnd::Finish : w[2] == "skip" ? AdEnd::Skip : AdEnd::Fail;
    for (const auto& n : networks) hooks.setEnd(n, end);
  }
  return std::nullopt;
}

ScenarioVerdict ExpectAd(const ScenarioStep& step) {
  const AdHooks& hooks = step.hooks.ads;
  const auto w = Words(step.rest);
  int want = -1;
  // The number must fill its whole word: `2x` stops before the end, `+2` does not parse, a value
  // too large for int sets ec, and `-1` parses but is below zero. Each makes the line malformed.
  const bool countOk = w.size() == 3 && [&] {
    auto [p, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), want);
    return ec == std::errc() && p == w[2].data() + w[2].size() && want >= 0;
  }();
  if (!countOk || !(w[0] == "all" || OneOf(w[0], kShowingNetworks)) ||
      !(w[1] == "banner" || w[1] == "interstitial" || w[1] == "rewarded")) {
    return step.Malformed();
  }
  if (!hooks.shownSinceMark) return NoStandIns();
  int got = 0;
  if (w[0] == "all") {
    // Adds up all four networks, KAVOADS included, which `ads all` does not reach: counts of 1, 0,
    // 0 and 2 give 3.
    for (const char* n : kShowingNetworks) got += hooks.shownSinceMark(n, w[1]);
  } else {
    got = hooks.shownSinceMark(w[0], w[1]);
  }
  if (got == want) return std::nullopt;
  return "expected " + w[2] + " " + w[1] + " ads of " + w[0] + " since the mark, got " + std::to_string(got);
}

ScenarioVerdict ExpectAlert(const ScenarioStep& step) {
  const AdHooks& hooks = step.hooks.ads;
  const std::string& text = step.rest;
  if (text.empty()) return step.Malformed();
  if (!hooks.alertsSinceMark) return "expected a native alert to read from, got none";
  std::string got;
  for (const auto& shown : hooks.alertsSinceMark()) {
    // One equal alert settles it; the others are collected only for the failure text.
    if (shown == text) return std::nullopt;
    got += (got.empty() ? "" : ", ") + Quote(shown);
  }
  return "expected a native alert " + Quote(text) + " since the mark, got " + (got.empty() ? "none" : got);
}

}  // namespace rescue::app::commands
