/*
 * Checks a running game against one expectation of a scenario line and answers with nothing when
 * it holds, or with a line "expected ..., got ...". Each handler reads its words from step.rest
 * first, so a malformed line is reported before the game is asked for a value. Then it fetches the
 * value from the engine, the log, the stored settings or a hook and compares. The handlers run no
 * frames, so they judge the game as the preceding commands left it. Mode and level share one
 * helper, as do the two log checks and the yes/no states of objects.
 */
#include "app/scenario_expect_commands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "app/scenario_words.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace rescue::app::commands {

namespace {

using engine::GameObject;

// expect-mode and expect-level: `what` names the selection in the failure lines.
ScenarioVerdict ExpectSelection(const ScenarioStep& step, const std::function<int()>& get, const char* what) {
  int n = 0;
  if (!ParseInt(step.rest, n)) return step.Malformed();
  // Calling an empty std::function throws, so a missing hook has to become a failure line before
  // the call below.
  if (!get) return "expected a game to read " + std::string(what) + " from, got none";
  const int got = get();
  if (got == n) return std::nullopt;
  return "expected " + std::string(what) + " " + step.rest + ", got " + std::to_string(got);
}

// Reads a two-way state of the object on a path into `got`; a failure when it has none to read.
using StateReader = ScenarioVerdict (*)(GameObject& o, const std::string& path, bool& got);

// expect-active, expect-image and expect-interactable: "PATH yes|no" (or on|off), `what` being
// the command's name without "expect-" as the failure lines say it.
ScenarioVerdict ExpectState(const ScenarioStep& step, const char* what, const char* yes, const char* no,
                            StateReader read) {
  // The path ends at the first blank and all the rest is the state word: "Menu/Play yes now" gives
  // "yes now", which is neither word and so malformed.
  std::string word;
  const std::string path = NextWord(step.rest, word);
  bool want = false;
  if (path.empty() || !YesNo(word, yes, no, want)) return step.Malformed();
  const std::string expected = "expected " + path + " " + what + " " + word;
  GameObject* o = step.engine.FindPath(path, true);
  // A missing object fails whichever word is expected: "Menu/Play no" does not hold merely because
  // nothing is at Menu/Play.
  if (!o) return expected + ", got no object at that path";
  bool got = false;
  // The reader's failure goes first, since `got` means nothing when the object lacks the
  // component.
  if (auto failure = read(*o, path, got)) return failure;
  if (got == want) return std::nullopt;
  return expected + ", got " + (got ? yes : no);
}

ScenarioVerdict ExpectLogCount(const ScenarioStep& step, bool wantSome) {
  const std::string& text = step.rest;
  // The text is the whole rest of the line, blanks included, so only a line with nothing after the
  // command is refused here.
  if (text.empty()) return step.Malformed();
  const int n = step.log.Count(text);
  if (wantSome && n == 0) return "expected a log line containing " + Quote(text) + ", got none";
  if (!wantSome && n > 0) return "expected no log line containing " + Quote(text) + ", got " + std::to_string(n);
  return std::nullopt;
}

}  // namespace

ScenarioVerdict ExpectPref(const ScenarioStep& step) {
  std::string value;
  const std::string key = NextWord(step.rest, value);
  int n = 0;
  // Tested before the number is parsed, or the word itself would be refused as a malformed
  // integer.
  const bool wantAbsent = value == "absent";
  if (key.empty() || (!wantAbsent && !ParseInt(value, n))) return step.Malformed();
  const bool has = engine::Prefs::HasKey(key);
  // GetInt falls back to 0, so HasKey must tell a stored 0 from no value: with nothing stored,
  // "coins 0" fails with "got absent".
  const std::string got = has ? std::to_string(engine::Prefs::GetInt(key, 0)) : "absent";
  if (wantAbsent ? !has : (has && engine::Prefs::GetInt(key, 0) == n)) return std::nullopt;
  return "expected pref " + key + " " + value + ", got " + got;
}

ScenarioVerdict ExpectMode(const ScenarioStep& step) { return ExpectSelection(step, step.hooks.mode, "mode"); }

ScenarioVerdict ExpectLevel(const ScenarioStep& step) { return ExpectSelection(step, step.hooks.level, "level"); }

ScenarioVerdict ExpectScene(const ScenarioStep& step) {
  const std::string& name = step.rest;
  if (name.empty()) return step.Malformed();
  if (step.engine.activeSceneName() == name) return std::nullopt;
  return "expected scene " + name + ", got " + step.engine.activeSceneName();
}

ScenarioVerdict ExpectTimescale(const ScenarioStep& step) {
  double x = 0;
  if (!ParseDouble(step.rest, x)) return step.Malformed();
  const double got = engine::Time::timeScale();
  // The tolerance grows with the expected value but never drops below 1e-6, which leaves room for
  // rounding near zero: 0.5 allows 1e-6, and 20 allows 2e-5.
  if (std::abs(got - x) <= 1e-6 * std::max(1.0, std::abs(x))) return std::nullopt;
  std::ostringstream s;
  s << "expected timescale " << step.rest << ", got " << got;
  return s.str();
}

ScenarioVerdict ExpectActive(const ScenarioStep& step) {
  // The lambda may capture nothing, because StateReader is a plain function pointer.
  return ExpectState(step, "active", "yes", "no", [](GameObject& o, const std::string&, bool& got) -> ScenarioVerdict {
    got = o.activeInHierarchy();
    return std::nullopt;
  });
}

ScenarioVerdict ExpectText(const ScenarioStep& step) {
  std::string text;
  // Everything after the first blank is the expected text, further blanks included. A line with
  // only a path is valid and expects an empty text.
  const std::string path = NextWord(step.rest, text);
  if (path.empty()) return step.Malformed();
  const std::string expected = "expected text " + Quote(text) + " on " + path;
  GameObject* o = step.engine.FindPath(path, true);
  if (!o) return expected + ", got no object at that path";
  auto* t = o->GetComponent<engine::Text>();
  if (!t) return expected + ", got an object without a text element";
  if (t->text == text) return std::nullopt;
  return expected + ", got " + Quote(t->text);
}

ScenarioVerdict ExpectImage(const ScenarioStep& step) {
  return ExpectState(step, "image", "on", "off",
                     [](GameObject& o, const std::string& path, bool& got) -> ScenarioVerdict {
                       auto* img = o.GetComponent<engine::Image>();
                       if (!img) return "expected an image on " + path + ", got an object without one";
                       // Reads the image's own switch; whether the object is active in the
                       // hierarchy is left to ExpectActive.
                       got = img->enabled();
                       return std::nullopt;
                     });
}

ScenarioVerdict ExpectInteractable(const ScenarioStep& step) {
  return ExpectState(step, "interactable", "yes", "no",
                     [](GameObject& o, const std::string& path, bool& got) -> ScenarioVerdict {
                       auto* b = o.GetComponent<engine::Button>();
                       if (!b) return "expected a button on " + path + ", got an object without one";
                       // Click also asks for an object active in the hierarchy, so a button can
                       // pass here and still be refused there.
                       got = b->interactable && b->enabled();
                       return std::nullopt;
                     });
}

ScenarioVerdict ExpectLog(const ScenarioStep& step) { return ExpectLogCount(step, true); }

ScenarioVerdict ExpectNoLog(const ScenarioStep& step) { return ExpectLogCount(step, false); }

ScenarioVerdict ExpectEvent(const ScenarioStep& step) {
  std::string count;
  const std::string name = NextWord(step.rest, count);
  // Stays -1 when no count is written, meaning "at least once". A written negative count is
  // malformed, so it cannot be mistaken for that.
  int want = -1;
  if (name.empty() || (!count.empty() && (!ParseInt(count, want) || want < 0))) return step.Malformed();
  if (!step.hooks.eventCount) return "expected analytics to read events from, got none";
  const int got = step.hooks.eventCount(name);
  // Without a count, one or more events will do; with one, the number must match exactly, so "NAME
  // 0" holds only when none was counted.
  if (want < 0 ? got > 0 : got == want) return std::nullopt;
  std::ostringstream failure;
  failure << "expected event " << name;
  if (want < 0) {
    failure << " at least once";
  } else {
    failure << " " << want << " times";
  }
  failure << ", got " << got;
  return failure.str();
}

}  // namespace rescue::app::commands
