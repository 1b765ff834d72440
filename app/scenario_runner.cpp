#include "app/scenario_runner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/run_limits.h"
#include "engine/app/control_characters.h"
#include "engine/input/input.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace rescue::app {

namespace {

using engine::GameObject;
using engine::ShowControlCharacters;

// Splits off the first blank-separated word; `rest` is what follows that one blank, verbatim.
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
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// One line without its '\n', read up to kMaxLineBytes; a file with no line ends (/dev/zero) must
// not be read into memory whole. False at the end of the input.
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::istream::int_type c;
  while ((c = in.get()) != std::istream::traits_type::eof()) {
    if (c == '\n') return true;
    if (line.size() >= kMaxLineBytes) {
      tooLong = true;
      return true;
    }
    line += static_cast<char>(c);
  }
  return !line.empty();
}

// Whether one command may run `frames` frames covering `seconds` of game time.
bool WithinOneCommand(double frames, double seconds) {
  return frames <= static_cast<double>(kMaxCommandFrames) && seconds <= kMaxCommandSeconds * (1 + 1e-12);
}

// "expected frames N of at most 86400 s and 10000000 frames, got 'frames 1000000000'"
std::string TooLong(const std::string& form, double frameSeconds) {
  std::ostringstream s;
  s << "expected " << form << " of at most " << kMaxCommandSeconds << " s and " << kMaxCommandFrames
    << " frames (of " << frameSeconds << " s)";
  return s.str();
}

}  // namespace

ScenarioRunner::ScenarioRunner(engine::Engine& engine, std::shared_ptr<engine::MemoryLogSink> log,
                               ScenarioHooks hooks, double frameSeconds)
    : engine_(engine), log_(std::move(log)), hooks_(std::move(hooks)), frameSeconds_(frameSeconds) {}

void ScenarioRunner::Frame() { engine_.Step(frameSeconds_); }

int ScenarioRunner::Run(const std::string& fileName, std::istream& script, std::ostream& out) {
  std::string line;
  long long lineNo = 0;
  long long commands = 0;
  bool tooLong = false;
  while (ReadLine(script, line, tooLong)) {
    ++lineNo;
    if (tooLong) {
      out << ShowControlCharacters(fileName) << ":" << lineNo << ": expected a line of at most " << kMaxLineBytes
          << " bytes, got a longer one" << std::endl;
      return 1;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string rest;
    const std::string command = NextWord(line.substr(first), rest);
    ++commands;
    if (auto failure = Execute(command, rest)) {
      out << ShowControlCharacters(fileName) << ":" << lineNo << ": " << ShowControlCharacters(failure->message)
          << std::endl;
      return 1;
    }
  }
  // A read that failed (a disk error, a folder) is no end of the script: what follows was never seen.
  if (script.bad()) {
    out << ShowControlCharacters(fileName) << ":" << lineNo + 1 << ": expected a line, got a read error" << std::endl;
    return 2;
  }
  out << fileName << ": " << commands << " commands, every expectation holds" << std::endl;
  return 0;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::Execute(const std::string& command, const std::string& rest) {
  auto malformed = [&](const char* form) {
    return Failure{std::string("expected ") + form + ", got " + Quote(command + (rest.empty() ? "" : " " + rest))};
  };
  auto yesNo = [](const std::string& word, const char* yes, const char* no, bool& out) {
    if (word == yes) {
      out = true;
      return true;
    }
    if (word == no) {
      out = false;
      return true;
    }
    return false;
  };
  auto find = [&](const std::string& path) { return engine_.FindPath(path, true); };

  if (command == "scene") {
    if (rest.empty()) return malformed("scene NAME");
    if (!engine_.HasScene(rest)) return Failure{"expected a scene named " + rest + ", got no such scene"};
    engine_.LoadScene(rest);
    Frame();
    return std::nullopt;
  }
  if (command == "frames") {
    int n = 0;
    if (!ParseInt(rest, n) || n < 0) return malformed("frames N");
    if (!WithinOneCommand(n, n * frameSeconds_)) return Failure{TooLong("frames N", frameSeconds_) + ", got " + rest};
    for (int i = 0; i < n; ++i) Frame();
    return std::nullopt;
  }
  if (command == "seconds") {
    double s = 0;
    if (!ParseDouble(rest, s) || s < 0) return malformed("seconds S");
    const double frames = FramesFor(s, frameSeconds_);
    if (!WithinOneCommand(frames, s)) return Failure{TooLong("seconds S", frameSeconds_) + ", got " + rest};
    // Counted as well as timed, so that a clock that stops moving cannot hold the run.
    const double end = engine::Time::unscaledTime() + s - 1e-9;
    for (double frame = 0; frame <= frames && engine::Time::unscaledTime() < end; ++frame) Frame();
    return std::nullopt;
  }
  if (command == "until-active") {
    std::string tail;
    const std::string path = NextWord(rest, tail);
    double limit = 120;
    if (path.empty() || (!tail.empty() && (!ParseDouble(tail, limit) || limit < 0))) {
      return malformed("until-active PATH [S]");
    }
    const double frames = FramesFor(limit, frameSeconds_);
    if (!WithinOneCommand(frames, limit))
      return Failure{TooLong("until-active PATH S", frameSeconds_) + ", got " + tail};
    const double end = engine::Time::unscaledTime() + limit;
    for (double frame = 0;; ++frame) {
      GameObject* o = engine_.FindPath(path, true, [](GameObject& g) { return g.activeInHierarchy(); });
      if (o) return std::nullopt;
      if (engine::Time::unscaledTime() >= end || frame > frames) {
        std::ostringstream got;
        got << "expected " << path << " to become active within " << limit << " s, got "
            << (find(path) ? "still inactive" : "no object at that path");
        return Failure{got.str()};
      }
      Frame();
    }
  }
  if (command == "click") {
    if (rest.empty()) return malformed("click PATH");
    auto usable = [](GameObject& g) {
      auto* b = g.GetComponent<engine::Button>();
      return g.activeInHierarchy() && b && b->enabled() && b->interactable;
    };
    if (GameObject* o = engine_.FindPath(rest, true, usable)) {
      o->GetComponent<engine::Button>()->Press();
      return std::nullopt;
    }
    GameObject* any = find(rest);
    std::string why = !any ? "no object at that path"
                      : !any->GetComponent<engine::Button>() ? "an object without a button"
                      : !any->activeInHierarchy()             ? "an inactive button"
                                                              : "a button that is not interactable";
    return Failure{"expected " + rest + " to be an active interactable button, got " + why};
  }
  if (command == "key") {
    std::string state;
    const std::string name = NextWord(rest, state);
    auto key = engine::KeyFromName(name);
    bool down = false;
    if (!key || !yesNo(state, "down", "up", down)) return malformed("key KEY down|up");
    engine::Input::SetKey(*key, down);
    return std::nullopt;
  }
  if (command == "autopilot") {
    bool on = false;
    if (!yesNo(rest, "on", "off", on)) return malformed("autopilot on|off");
    if (!hooks_.autopilot || !hooks_.autopilot(on)) return Failure{"expected an autopilot to switch, got none"};
    return std::nullopt;
  }
  if (command == "set-pref") {
    std::string value;
    const std::string key = NextWord(rest, value);
    int n = 0;
    if (key.empty() || !ParseInt(value, n)) return malformed("set-pref KEY N");
    engine::Prefs::SetInt(key, n);
    return std::nullopt;
  }
  if (command == "clear-pref") {
    if (rest.empty() || rest.find(' ') != std::string::npos) return malformed("clear-pref KEY");
    engine::Prefs::DeleteKey(rest);
    return std::nullopt;
  }
  if (command == "clear-prefs") {
    if (!rest.empty()) return malformed("clear-prefs");
    engine::Prefs::DeleteAll();
    return std::nullopt;
  }
  if (command == "set-mode" || command == "set-level") {
    int n = 0;
    if (!ParseInt(rest, n)) return malformed(command == "set-mode" ? "set-mode N" : "set-level N");
    auto& set = command == "set-mode" ? hooks_.setMode : hooks_.setLevel;
    if (!set) return Failure{"expected a game to set " + command.substr(4) + " on, got none"};
    set(n);
    return std::nullopt;
  }
  if (command == "expect-pref") {
    std::string value;
    const std::string key = NextWord(rest, value);
    int n = 0;
    const bool wantAbsent = value == "absent";
    if (key.empty() || (!wantAbsent && !ParseInt(value, n))) return malformed("expect-pref KEY N|absent");
    const bool has = engine::Prefs::HasKey(key);
    const std::string got = has ? std::to_string(engine::Prefs::GetInt(key, 0)) : "absent";
    if (wantAbsent ? !has : (has && engine::Prefs::GetInt(key, 0) == n)) return std::nullopt;
    return Failure{"expected pref " + key + " " + value + ", got " + got};
  }
  if (command == "expect-mode" || command == "expect-level") {
    int n = 0;
    if (!ParseInt(rest, n)) return malformed(command == "expect-mode" ? "expect-mode N" : "expect-level N");
    auto& get = command == "expect-mode" ? hooks_.mode : hooks_.level;
    if (!get) return Failure{"expected a game to read " + command.substr(7) + " from, got none"};
    const int got = get();
    if (got == n) return std::nullopt;
    return Failure{"expected " + command.substr(7) + " " + rest + ", got " + std::to_string(got)};
  }
  if (command == "expect-scene") {
    if (rest.empty()) return malformed("expect-scene NAME");
    if (engine_.activeSceneName() == rest) return std::nullopt;
    return Failure{"expected scene " + rest + ", got " + engine_.activeSceneName()};
  }
  if (command == "expect-timescale") {
    double x = 0;
    if (!ParseDouble(rest, x)) return malformed("expect-timescale X");
    const double got = engine::Time::timeScale();
    if (std::abs(got - x) <= 1e-6 * std::max(1.0, std::abs(x))) return std::nullopt;
    std::ostringstream s;
    s << "expected timescale " << rest << ", got " << got;
    return Failure{s.str()};
  }
  if (command == "expect-active" || command == "expect-interactable" || command == "expect-image") {
    std::string word;
    const std::string path = NextWord(rest, word);
    bool want = false;
    const bool image = command == "expect-image";
    if (path.empty() || !yesNo(word, image ? "on" : "yes", image ? "off" : "no", want)) {
      return malformed(image ? "expect-image PATH on|off" : (command + " PATH yes|no").c_str());
    }
    GameObject* o = find(path);
    if (!o) return Failure{"expected " + path + " " + command.substr(7) + " " + word + ", got no object at that path"};
    bool got = false;
    if (command == "expect-active") {
      got = o->activeInHierarchy();
    } else if (image) {
      auto* img = o->GetComponent<engine::Image>();
      if (!img) return Failure{"expected an image on " + path + ", got an object without one"};
      got = img->enabled();
    } else {
      auto* b = o->GetComponent<engine::Button>();
      if (!b) return Failure{"expected a button on " + path + ", got an object without one"};
      got = b->interactable && b->enabled();
    }
    if (got == want) return std::nullopt;
    const char* gotWord = image ? (got ? "on" : "off") : (got ? "yes" : "no");
    return Failure{"expected " + path + " " + command.substr(7) + " " + word + ", got " + gotWord};
  }
  if (command == "expect-text") {
    std::string text;
    const std::string path = NextWord(rest, text);
    if (path.empty()) return malformed("expect-text PATH TEXT");
    GameObject* o = find(path);
    if (!o) return Failure{"expected text " + Quote(text) + " on " + path + ", got no object at that path"};
    auto* t = o->GetComponent<engine::Text>();
    if (!t) return Failure{"expected text " + Quote(text) + " on " + path + ", got an object without a text element"};
    if (t->text == text) return std::nullopt;
    return Failure{"expected text " + Quote(text) + " on " + path + ", got " + Quote(t->text)};
  }
  if (command == "expect-log" || command == "expect-no-log") {
    if (rest.empty()) return malformed((command + " TEXT").c_str());
    const int n = log_->Count(rest);
    if (command == "expect-log" && n == 0) return Failure{"expected a log line containing " + Quote(rest) + ", got none"};
    if (command == "expect-no-log" && n > 0) {
      return Failure{"expected no log line containing " + Quote(rest) + ", got " + std::to_string(n)};
    }
    return std::nullopt;
  }
  if (command == "expect-event") {
    std::string count;
    const std::string name = NextWord(rest, count);
    int want = -1;
    if (name.empty() || (!count.empty() && (!ParseInt(count, want) || want < 0))) {
      return malformed("expect-event NAME [N]");
    }
    if (!hooks_.eventCount) return Failure{"expected analytics to read events from, got none"};
    const int got = hooks_.eventCount(name);
    if (want < 0 ? got > 0 : got == want) return std::nullopt;
    return Failure{"expected event " + name + (want < 0 ? " at least once" : " " + std::to_string(want) + " times") +
                   ", got " + std::to_string(got)};
  }
  if (command == "mark") {
    if (!rest.empty()) return malformed("mark");
    log_->Mark();
    if (hooks_.markEvents) hooks_.markEvents();
    if (hooks_.ads.mark) hooks_.ads.mark();
    return std::nullopt;
  }
  if (AdCommandResult ad = RunAdCommand(command, rest, hooks_.ads); ad.handled) {
    if (ad.failure) return Failure{*ad.failure};
    return std::nullopt;
  }
  return Failure{"expected a command, got " + Quote(command)};
}

}  // namespace rescue::app
