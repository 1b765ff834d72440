// The scenario runner against a small scene: verdicts, failure lines and malformed input.
#include "app/scenario_runner.h"

#include <ios>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

#include "engine/app/control_characters.h"
#include "engine/app/data_folder.h"
#include "engine/input/input.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"
#include "tests/support/engine_fixture.h"

namespace {

using rescue::app::ScenarioHooks;
using rescue::app::ScenarioRunner;

// Supplies a one-scene engine with a button that works, one that does not and an object that
// starts inactive. Mode and event hooks are backed by plain members, so a test can set them
// beforehand and read them afterwards.
class ScenarioRunnerTest : public rescue::testing::EngineTest {
 protected:
  // Prefs are bound before the scene loads, and the scene is registered before LoadSceneNow asks
  // for it by name. The builder sets `hidden`, so that pointer is usable only once the load has
  // run.
  ScenarioRunnerTest() : store(engine::MakeTemporaryDataFolder() / "settings.sqlite3") {
    engine::Prefs::Bind(&store);
    engine.RegisterScene("Menu", [this](engine::Scene& s) {
      auto& canvas = engine::UiCanvas(s, "Canvas");
      auto& panel = engine::UiPanel(canvas, "panel", {0.5f, 0.5f}, {0, 0}, {400, 300}, engine::Color::Black());
      engine::UiText(panel, "title", "Hello there", {0.5f, 0}, {0, 30}, {300, 40});
      engine::UiButton(panel, "Open", "Open", {0.5f, 1}, {0, -40}, {200, 50}, [this] {
        // The press leaves two traces: a count for the test to read and an active object that a
        // script can check with expect-active.
        ++presses;
        hidden->SetActive(true);
      });
      auto& locked = engine::UiButton(panel, "Locked", "Locked", {0, 1}, {100, -40}, {150, 50});
      locked.interactable = false;
      hidden = &s.CreateObject("later");
      hidden->SetActive(false);
    });
    engine.LoadSceneNow("Menu");
    hooks.mode = [this] { return mode; };
    hooks.setMode = [this](int n) { mode = n; };
    // Only one event name is counted. Any other name answers 0, as an event that never happened
    // would.
    hooks.eventCount = [this](const std::string& name) { return name == "play-btn-click" ? events : 0; };
    hooks.markEvents = [this] { events = 0; };
  }
  // The destructor body runs before the members are destroyed, so Prefs lets go of the store while
  // it still exists.
  ~ScenarioRunnerTest() override { engine::Prefs::Bind(nullptr); }

  // Runs `script` and returns the runner's verdict line; `rc` gets the exit code.
  std::string RunScript(const std::string& script, int& rc) {
    ScenarioRunner runner(engine, log, hooks, kFrame);
    std::istringstream in(script);
    std::ostringstream out;
    rc = runner.Run("t.scn", in, out);
    return out.str();
  }

  engine::SettingsStore store;
  ScenarioHooks hooks;
  // Not owned: the object belongs to the scene that the constructor loads.
  engine::GameObject* hidden = nullptr;
  int presses = 0;
  int mode = 1;
  int events = 0;
};

// The lines depend on their order: `later` is inactive until the click on panel/Open reveals it,
// and TotalStars is absent only after clear-pref. Mode starts at 1, so reading 0 proves that
// set-mode reached the hook.
TEST_F(ScenarioRunnerTest, AScriptWhoseExpectationsHoldExitsZero) {
  int rc = -1;
  const std::string out = RunScript(
      "# comment\n"
      "\n"
      "expect-text title Hello there\n"
      "expect-active later no\n"
      "click panel/Open\n"
      "expect-active later yes\n"
      "expect-interactable Locked no\n"
      "set-pref TotalStars 250\n"
      "expect-pref TotalStars 250\n"
      "clear-pref TotalStars\n"
      "expect-pref TotalStars absent\n"
      "set-mode 0\n"
      "expect-mode 0\n"
      "expect-scene Menu\n"
      "expect-timescale 1\n"
      "frames 3\n"
      "seconds 0.5\n"
      "mark\n"
      "expect-no-log anything\n",
      rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(mode, 0);
  // Three frames of 1/60 s and the 0.5 s wait come to about 0.55 s, so the bound holds without
  // depending on how the wait is rounded to frames.
  EXPECT_GE(engine::Time::unscaledTime(), 0.5);
}

struct FailCase {
  const char* script;
  const char* line;  // the whole failure line expected
};

class ScenarioFailureTest : public ScenarioRunnerTest, public ::testing::WithParamInterface<FailCase> {};

// The whole output is compared, so a run that went on after the failure and printed more would not
// match.
TEST_P(ScenarioFailureTest, TheFirstFailureNamesFileAndLine) {
  int rc = -1;
  const std::string out = RunScript(GetParam().script, rc);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(out, std::string(GetParam().line) + "\n");
}

// The time limit is checked in frames too: 86400 s at 1/60 s is 5184000 frames, so 5184001 is the
// first count refused. `inf` and `nan` are rejected as malformed, while 1e308 is a number and gets
// the range message. An expect-event without a count asks for at least one.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioFailureTest,
    ::testing::Values(
        FailCase{"frames 1\nexpect-text title Goodbye\nexpect-text title Hello there\n",
                 "t.scn:2: expected text 'Goodbye' on title, got 'Hello there'"},
        FailCase{"click Locked\n", "t.scn:1: expected Locked to be an active interactable button, got a button that is not interactable"},
        FailCase{"click Nowhere\n", "t.scn:1: expected Nowhere to be an active interactable button, got no object at that path"},
        FailCase{"expect-active later yes\n", "t.scn:1: expected later active yes, got no"},
        FailCase{"expect-pref Missing 3\n", "t.scn:1: expected pref Missing 3, got absent"},
        FailCase{"expect-scene Env\n", "t.scn:1: expected scene Env, got Menu"},
        FailCase{"expect-timescale 0.01\n", "t.scn:1: expected timescale 0.01, got 1"},
        FailCase{"expect-event play-btn-click\n", "t.scn:1: expected event play-btn-click at least once, got 0"},
        FailCase{"expect-log never said\n", "t.scn:1: expected a log line containing 'never said', got none"},
        FailCase{"until-active later 1\n", "t.scn:1: expected later to become active within 1 s, got still inactive"},
        FailCase{"scene Nowhere\n", "t.scn:1: expected a scene named Nowhere, got no such scene"},
        FailCase{"jump 3\n", "t.scn:1: expected a command, got 'jump'"},
        FailCase{"frames many\n", "t.scn:1: expected frames N, got 'frames many'"},
        FailCase{"key Tab down\n", "t.scn:1: expected key KEY down|up, got 'key Tab down'"},
        FailCase{"expect-active later maybe\n", "t.scn:1: expected expect-active PATH yes|no, got 'expect-active later maybe'"},
        FailCase{"autopilot on\n", "t.scn:1: expected an autopilot to switch, got none"},
        // Lengths that would hold the run for ever are refused before a frame runs.
        FailCase{"frames 1000000000\n",
                 "t.scn:1: expected frames N of at most 86400 s and 10000000 frames (of 0.0166667 s), got 1000000000"},
        FailCase{"frames 5184001\n",
                 "t.scn:1: expected frames N of at most 86400 s and 10000000 frames (of 0.0166667 s), got 5184001"},
        FailCase{"seconds 1e308\n",
                 "t.scn:1: expected seconds S of at most 86400 s and 10000000 frames (of 0.0166667 s), got 1e308"},
        FailCase{"seconds 86401\n",
                 "t.scn:1: expected seconds S of at most 86400 s and 10000000 frames (of 0.0166667 s), got 86401"},
        FailCase{"until-active later 1e300\n",
                 "t.scn:1: expected until-active PATH S of at most 86400 s and 10000000 frames (of 0.0166667 s), got 1e300"},
        FailCase{"seconds inf\n", "t.scn:1: expected seconds S, got 'seconds inf'"},
        FailCase{"until-active later nan\n", "t.scn:1: expected until-active PATH [S], got 'until-active later nan'"}));

TEST_F(ScenarioRunnerTest, TheLongestAllowedWaitRunsAndFailsInTime) {
  // The top of the range is a real limit, not a refusal: a day of game time runs out and fails.
  // Second-long frames keep it short.
  ScenarioRunner runner(engine, log, hooks, 1.0);
  // The limit applies to each command and not to their sum. At one second a frame, each wait is
  // 86400 frames, far below the cap of 10000000.
  std::istringstream in("seconds 86400\nuntil-active later 86400\n");
  std::ostringstream out;
  EXPECT_EQ(runner.Run("t.scn", in, out), 1);
  EXPECT_EQ(out.str(), "t.scn:2: expected later to become active within 86400 s, got still inactive\n");
  // Two full days of game time, with a tolerance of two of these one-second frames.
  EXPECT_NEAR(engine::Time::unscaledTime(), 2 * 86400.0, 2.0);
}

TEST_F(ScenarioRunnerTest, ALineLongerThanTheLimitFailsAtItsLineWithoutBeingReadWhole) {
  int rc = -1;
  // With the '#' this is exactly 65536 bytes, the longest line allowed. The newline is not
  // counted, and the extra x below makes 65537.
  const std::string longest = "#" + std::string(65535, 'x');
  // The long line is a comment, so the verdict counts two commands. The last command has no
  // newline and must still run.
  EXPECT_EQ(RunScript("frames 1\n" + longest + "\nexpect-text title Hello there", rc),
            "t.scn: 2 commands, every expectation holds\n");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(RunScript("frames 1\n" + longest + "x\nframes 1\n", rc),
            "t.scn:2: expected a line of at most 65536 bytes, got a longer one\n");
  EXPECT_EQ(rc, 1);
}

// A script whose reading fails part way (a disk error) has not ended: the commands after the
// failure were never seen, so the run cannot say that every expectation holds.
TEST_F(ScenarioRunnerTest, AReadErrorPartWayFailsWhereReadingStopped) {
  // Gives its text, then fails as a read from a broken disk does.
  class FailingBuffer : public std::streambuf {
   public:
    // setg points into text_, the member, because the parameter has been moved from by then.
    // Members are initialised before the constructor body, so the pointers refer to the final
    // storage.
    explicit FailingBuffer(std::string text) : text_(std::move(text)) { setg(text_.data(), text_.data(), text_.data() + text_.size()); }

   protected:
    // Called once the given text is used up. The istream catches the exception and sets badbit,
    // since its exception mask is empty, and that is what separates a broken read from a normal
    // end of file.
    int_type underflow() override { throw std::ios_base::failure("read error"); }

   private:
    std::string text_;
  };
  FailingBuffer buffer("frames 1\nexpect-text title Hello there\n");
  std::istream in(&buffer);
  std::ostringstream out;
  ScenarioRunner runner(engine, log, hooks, kFrame);
  EXPECT_EQ(runner.Run("t.scn", in, out), 2);
  EXPECT_EQ(out.str(), "t.scn:3: expected a line, got a read error\n");
}

// Every character a failure compares is shown, control characters written out.
TEST_F(ScenarioRunnerTest, FailureLinesShowControlCharacters) {
  // The script is a std::string because the first case holds a NUL, at which a C string would end.
  // Its length is given by hand: 17 visible characters, the NUL and the newline make 19. With
  // "\r\r\n" only one CR is dropped as part of the line ending, and the other is shown. A real
  // backslash is doubled, so the text a\rb cannot be mistaken for a carriage return.
  struct Case {
    std::string script, line;
  } cases[] = {
      {std::string("expect-scene Menu\0\n", 19), "t.scn:1: expected scene Menu\\0, got Menu"},
      {"expect-scene Menu\r\r\n", "t.scn:1: expected scene Menu\\r, got Menu"},
      {"expect-text title Hello\tthere\n", "t.scn:1: expected text 'Hello\\tthere' on title, got 'Hello there'"},
      {"expect-text title Hello\x1b[0m\n", "t.scn:1: expected text 'Hello\\x1b[0m' on title, got 'Hello there'"},
      {"expect-text title a\\rb\n", "t.scn:1: expected text 'a\\\\rb' on title, got 'Hello there'"},
      {"expect-log \x7f\n", "t.scn:1: expected a log line containing '\\x7f', got none"},
  };
  for (const Case& c : cases) {
    int rc = -1;
    // The script is attached in escaped form, so raw control bytes do not end up in the test
    // output.
    EXPECT_EQ(RunScript(c.script, rc), c.line + "\n") << engine::ShowControlCharacters(c.script);
    EXPECT_EQ(rc, 1);
  }
}

TEST_F(ScenarioRunnerTest, UntilActiveWaitsForTheObject) {
  int rc = -1;
  engine.scheduler();  // the object appears after half a second
  auto& host = engine.Instantiate("host");
  // Reveals its target 0.5 s after Start. It runs only as the script's frames advance the engine,
  // so the wait itself has to drive it.
  struct Reveal : engine::Component {
    engine::GameObject* target;
    explicit Reveal(engine::GameObject* t) : target(t) {}
    void Start() override { Invoke("show", [this] { target->SetActive(true); }, 0.5f); }
  };
  host.AddComponent<Reveal>(hidden);
  const std::string out = RunScript("until-active later 2\nexpect-active later yes\n", rc);
  EXPECT_EQ(rc, 0) << out;
  // The wait ends when the object appears and does not use up its 2 s. Three frames, 0.05 s, are
  // allowed for the start of the component and rounding to whole frames.
  EXPECT_NEAR(engine::Time::unscaledTime(), 0.5, 3 * kFrame);
}

TEST_F(ScenarioRunnerTest, ExpectEventCountsSinceTheMark) {
  int rc = -1;
  // Set directly, as if two clicks had been logged before the script. `mark` calls the markEvents
  // hook, which sets the count back to 0.
  events = 2;
  EXPECT_EQ(RunScript("expect-event play-btn-click 2\nmark\nexpect-event play-btn-click 0\n", rc).find("expected"),
            std::string::npos);
  EXPECT_EQ(rc, 0);
}

TEST_F(ScenarioRunnerTest, KeysReachInput) {
  int rc = -1;
  // The script never releases the key, so it is still held when the axis is read afterwards. The
  // frame lets the key state take effect.
  RunScript("key Up down\nframes 1\n", rc);
  EXPECT_EQ(rc, 0);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
}

}  // namespace
