#include "app/scenario_ad_commands.h"

#include <array>
#include <charconv>
#include <sstream>

namespace rescue::app {

namespace {

constexpr std::array<const char*, 3> kStandInNetworks = {"ADMOB", "PLINTH", "IRONSOURCE"};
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

std::string Quote(const std::string& s) { return "'" + s + "'"; }

AdCommandResult Fail(std::string message) { return {true, std::move(message)}; }
AdCommandResult Done() { return {true, std::nullopt}; }

AdCommandResult Malformed(const char* form, const std::string& command, const std::string& rest) {
  return Fail(std::string("expected ") + form + ", got " + Quote(command + (rest.empty() ? "" : " " + rest)));
}

AdCommandResult NoStandIns() { return Fail("expected ad network stand-ins to drive, got none"); }

AdCommandResult Ads(const std::string& rest) {
  const auto w = Words(rest);
  constexpr const char* kForm = "ads NETWORK fill yes|no, ads NETWORK end finish|skip|fail or ads close";
  if (w.size() == 1 && w[0] == "close") {
    if (!rest.empty() && rest != "close") return Malformed(kForm, "ads", rest);
    return Done();  // the caller closes; see RunAdCommand
  }
  if (w.size() != 3 || !(w[0] == "all" || OneOf(w[0], kStandInNetworks))) return Malformed(kForm, "ads", rest);
  if (w[1] == "fill" && (w[2] == "yes" || w[2] == "no")) return Done();
  if (w[1] == "end" && (w[2] == "finish" || w[2] == "skip" || w[2] == "fail")) return Done();
  return Malformed(kForm, "ads", rest);
}

}  // namespace

AdCommandResult RunAdCommand(const std::string& command, const std::string& rest, const AdHooks& hooks) {
  if (command == "ads") {
    AdCommandResult checked = Ads(rest);
    if (checked.failure) return checked;
    const auto w = Words(rest);
    if (w[0] == "close") {
      if (!hooks.closeAd) return NoStandIns();
      if (!hooks.closeAd()) return Fail("expected an ad on screen to close, got none");
      return Done();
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
      const AdEnd end = w[2] == "finish" ? AdEnd::Finish : w[2] == "skip" ? AdEnd::Skip : AdEnd::Fail;
      for (const auto& n : networks) hooks.setEnd(n, end);
    }
    return Done();
  }

  if (command == "expect-ad") {
    const auto w = Words(rest);
    int want = -1;
    const bool countOk = w.size() == 3 && [&] {
      auto [p, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), want);
      return ec == std::errc() && p == w[2].data() + w[2].size() && want >= 0;
    }();
    if (!countOk || !(w[0] == "all" || OneOf(w[0], kShowingNetworks)) ||
        !(w[1] == "banner" || w[1] == "interstitial" || w[1] == "rewarded")) {
      return Malformed("expect-ad NETWORK KIND N", command, rest);
    }
    if (!hooks.shownSinceMark) return NoStandIns();
    int got = 0;
    if (w[0] == "all") {
      for (const char* n : kShowingNetworks) got += hooks.shownSinceMark(n, w[1]);
    } else {
      got = hooks.shownSinceMark(w[0], w[1]);
    }
    if (got == want) return Done();
    return Fail("expected " + w[2] + " " + w[1] + " ads of " + w[0] + " since the mark, got " + std::to_string(got));
  }

  if (command == "expect-alert") {
    if (rest.empty()) return Malformed("expect-alert TEXT", command, rest);
    if (!hooks.alertsSinceMark) return Fail("expected a native alert to read from, got none");
    const std::vector<std::string> shown = hooks.alertsSinceMark();
    std::string got;
    for (const auto& text : shown) {
      if (text == rest) return Done();
      got += (got.empty() ? "" : ", ") + Quote(text);
    }
    return Fail("expected a native alert " + Quote(rest) + " since the mark, got " + (got.empty() ? "none" : got));
  }

  return {};
}

}  // namespace rescue::app
