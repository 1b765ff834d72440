/*
 * Carries out the scenario commands that change the game or let it run. Each handler checks its
 * words first, so a malformed line changes nothing, then acts through the engine, the stored
 * settings or a hook. Loading a scene, running frames or seconds, and waiting for an object step
 * the game through step.Frame(); the other handlers run no frame, so a script adds frames after
 * them where the game needs time to react. The commands that take a length are measured against
 * common limits before their first frame.
 */
#include "app/scenario_play_commands.h"

#include <functional>
#include <sstream>

#include "app/run_limits.h"
#include "app/scenario_words.h"
#include "engine/input/input.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace rescue::app::commands {

namespace {

using engine::GameObject;

// Whether one command may run `frames` frames covering `seconds` of game time.
bool WithinOneCommand(double frames, double seconds) {
  // Both limits must hold: at 1/60 s a frame the time limit is met first, at 0.001 s the frame
  // count, since 10000000 frames are then only 10000 s. The tiny factor lets a length of exactly
  // the limit pass when its product was rounded up.
  return frames <= static_cast<double>(kMaxCommandFrames) && seconds <= kMaxCommandSeconds * (1 + 1e-12);
}

// "expected frames N of at most 86400 s and 10000000 frames (of 0.0166667 s)"
std::string TooLong(const std::string& form, double frameSeconds) {
  std::ostringstream s;
  s << "expected " << form << " of at most " << kMaxCommandSeconds << " s and " << kMaxCommandFrames
    << " frames (of " << frameSeconds << " s)";
  return s.str();
}

// set-mode and set-level: `what` names the selection in the failure line.
ScenarioVerdict SetSelection(const ScenarioStep& step, const std::function<void(int)>& set, const char* what) {
  int n = 0;
  if (!ParseInt(step.rest, n)) return step.Malformed();
  if (!set) return "expected a game to set " + std::string(what) + " on, got none";
  set(n);
  return std::nullopt;
}

}  // namespace

ScenarioVerdict Scene(const ScenarioStep& step) {
  const std::string& name = step.rest;
  if (name.empty()) return step.Malformed();
  // Asked before loading, so that a misspelt name ends in a failure line.
  if (!step.engine.HasScene(name)) return "expected a scene named " + name + ", got no such scene";
  step.engine.LoadScene(name);
  // The next command sees the game at least one frame after the load was requested.
  step.Frame();
  return std::nullopt;
}

ScenarioVerdict Frames(const ScenarioStep& step) {
  int n = 0;
  if (!ParseInt(step.rest, n) || n < 0) return step.Malformed();
  // The product is taken in double, so a large N cannot overflow. N may be 0, which runs no frame.
  if (!WithinOneCommand(n, n * step.frameSeconds)) return TooLong("frames N", step.frameSeconds) + ", got " + step.rest;
  for (int i = 0; i < n; ++i) step.Frame();
  return std::nullopt;
}

ScenarioVerdict Seconds(const ScenarioStep& step) {
  double s = 0;
  if (!ParseDouble(step.rest, s) || s < 0) return step.Malformed();
  const double frames = FramesFor(s, step.frameSeconds);
  if (!WithinOneCommand(frames, s)) return TooLong("seconds S", step.frameSeconds) + ", got " + step.rest;
  // Counted as well as timed, so that a clock that stops moving cannot hold the run.
  const double end = engine::Time::unscaledTime() + s - 1e-9;
  // The 1e-9 taken off `end` absorbs rounding in the summed clock: 1 s at 1/60 s stops after 60
  // frames even if the clock reads a hair under 1. With 0 s, `end` already lies in the past and no
  // frame runs.
  for (double frame = 0; frame <= frames && engine::Time::unscaledTime() < end; ++frame) step.Frame();
  return std::nullopt;
}

ScenarioVerdict UntilActive(const ScenarioStep& step) {
  std::string tail;
  const std::string path = NextWord(step.rest, tail);
  // Used when the line gives no limit; at 1/60 s a frame it is 7200 frames.
  double limit = 120;
  if (path.empty() || (!tail.empty() && (!ParseDouble(tail, limit) || limit < 0))) return step.Malformed();
  const double frames = FramesFor(limit, step.frameSeconds);
  if (!WithinOneCommand(frames, limit)) return TooLong("until-active PATH S", step.frameSeconds) + ", got " + tail;
  const double end = engine::Time::unscaledTime() + limit;
  // The object is looked for before the limit is tested, so one already active costs no frame, a
  // limit of 0 still looks once, and the state after the last frame counts. The frame count ends
  // the wait if the clock stands still.
  for (double frame = 0;; ++frame) {
    // The filter passes over inactive objects, so where several share the path an active one is
    // enough.
    GameObject* o = step.engine.FindPath(path, true, [](GameObject& g) { return g.activeInHierarchy(); });
    if (o) return std::nullopt;
    if (engine::Time::unscaledTime() >= end || frame > frames) {
      std::ostringstream got;
      got << "expected " << path << " to become active within " << limit << " s, got "
          << (step.engine.FindPath(path, true) ? "still inactive" : "no object at that path");
      return got.str();
    }
    step.Frame();
  }
}

ScenarioVerdict Click(const ScenarioStep& step) {
  const std::string& path = step.rest;
  if (path.empty()) return step.Malformed();
  // The button pointer is tested before it is used, as the filter also meets objects without a
  // button.
  auto usable = [](GameObject& g) {
    auto* b = g.GetComponent<engine::Button>();
    return g.activeInHierarchy() && b && b->enabled() && b->interactable;
  };
  if (GameObject* o = step.engine.FindPath(path, true, usable)) {
    o->GetComponent<engine::Button>()->Press();
    return std::nullopt;
  }
  // Looked up again without the filter, only to find the reason. The order below matters: each
  // test relies on the ones before it, and the last text also covers a disabled button component.
  GameObject* any = step.engine.FindPath(path, true);
  std::string why = !any ? "no object at that path"
                    : !any->GetComponent<engine::Button>() ? "an object without a button"
                    : !any->activeInHierarchy()             ? "an inactive button"
                                                            : "a button that is not interactable";
  return "expected " + path + " to be an active interactable button, got " + why;
}

ScenarioVerdict Key(const ScenarioStep& step) {
  std::string state;
  const std::string name = NextWord(step.rest, state);
  auto key = engine::KeyFromName(name);
  bool down = false;
  if (!key || !YesNo(state, "down", "up", down)) return step.Malformed();
  // Sets the key's state and returns at once; for the game to see a press, the script runs frames
  // between "down" and "up".
  engine::Input::SetKey(*key, down);
  return std::nullopt;
}

ScenarioVerdict Autopilot(const ScenarioStep& step) {
  bool on = false;
  if (!YesNo(step.rest, "on", "off", on)) return step.Malformed();
  // The hook is called inside this condition, and that call does the switching; its false means
  // there was nothing to switch.
  if (!step.hooks.autopilot || !step.hooks.autopilot(on)) return "expected an autopilot to switch, got none";
  return std::nullopt;
}

ScenarioVerdict SetPref(const ScenarioStep& step) {
  std::string value;
  const std::string key = NextWord(step.rest, value);
  int n = 0;
  if (key.empty() || !ParseInt(value, n)) return step.Malformed();
  engine::Prefs::SetInt(key, n);
  return std::nullopt;
}

ScenarioVerdict ClearPref(const ScenarioStep& step) {
  const std::string& key = step.rest;
  // The other pref commands end a key at the first blank, so a key holding one could not be set or
  // checked by them.
  if (key.empty() || key.find(' ') != std::string::npos) return step.Malformed();
  engine::Prefs::DeleteKey(key);
  return std::nullopt;
}

ScenarioVerdict ClearPrefs(const ScenarioStep& step) {
  // A key written here by mistake is refused instead of wiping all the settings.
  if (!step.rest.empty()) return step.Malformed();
  engine::Prefs::DeleteAll();
  return std::nullopt;
}

ScenarioVerdict SetMode(const ScenarioStep& step) { return SetSelection(step, step.hooks.setMode, "mode"); }

ScenarioVerdict SetLevel(const ScenarioStep& step) { return SetSelection(step, step.hooks.setLevel, "level"); }

ScenarioVerdict Mark(const ScenarioStep& step) {
  if (!step.rest.empty()) return step.Malformed();
  step.log.Mark();
  // Unlike in the other commands, a missing hook is skipped and not a failure: the log is marked
  // even with no analytics or ads wired.
  if (step.hooks.markEvents) step.hooks.markEvents();
  if (step.hooks.ads.mark) step.hooks.ads.mark();
  return std::nullopt;
}

}  // namespace rescue::app::commands
