/*
 * Holds the table of scenario commands and derives from it the lookup by name, the usage text in
 * failure messages and the markdown tables of the docs. A changed entry therefore changes all
 * three together. The argument strings serve only these texts: nothing here checks a line against
 * them, so each handler has to accept the same forms by its own code. The order of the entries is
 * also the order of the rows in the docs.
 */
#include "app/scenario_command.h"

#include <algorithm>
#include <sstream>

#include "app/scenario_ad_commands.h"
#include "app/scenario_expect_commands.h"
#include "app/scenario_play_commands.h"
#include "app/scenario_words.h"

namespace rescue::app {

namespace {

constexpr auto kGame = ScenarioCommandGroup::Game;
constexpr auto kAds = ScenarioCommandGroup::Ads;

// "name arguments", or the name alone for a command without arguments.
std::string Written(const ScenarioCommand& command, std::string_view arguments) {
  std::string line(command.name);
  // Without this check `clear-prefs` would be written with a blank at its end, in usage texts and
  // between the docs' backticks.
  if (!arguments.empty()) line.append(" ").append(arguments);
  return line;
}

// A form as the docs write it: a word of alternatives gives one form per alternative.
// "KEY down|up" -> `key KEY down` / `key KEY up`.
std::string DocsForms(const ScenarioCommand& command, std::string_view arguments) {
  const std::string written = Written(command, arguments);
  // Only the first word with a bar is expanded; a bar in a later word would stay as it is in every
  // alternative.
  const auto bar = written.find('|');
  if (bar == std::string::npos) return "`" + written + "`";
  const auto wordStart = written.rfind(' ', bar) + 1;  // a form always follows its name and a blank
  // When the word is the last one, find gives npos, which substr would reject with an exception;
  // the minimum turns it into the length, and `after` becomes empty. For `autopilot on|off` the
  // bar is at 12, the word runs from 10 to 16, and the result is `autopilot on` / `autopilot off`.
  const auto wordEnd = std::min(written.find(' ', bar), written.size());
  const std::string before = written.substr(0, wordStart);
  const std::string after = written.substr(wordEnd);
  std::istringstream alternatives(written.substr(wordStart, wordEnd - wordStart));
  std::string out;
  for (std::string alternative; std::getline(alternatives, alternative, '|');)
    out += (out.empty() ? "" : " / ") + ("`" + before + alternative + after + "`");
  return out;
}

}  // namespace

// The table. The meanings are the lines of docs/scenarios.md, where the terms they use (PATH,
// TEXT, NETWORK, KIND) are explained above the tables.
const std::vector<ScenarioCommand>& ScenarioCommands() {
  using namespace commands;
  // Built once, on the first call, and never changed afterwards, so pointers and references to its
  // entries stay good between calls. The names and texts are views of string literals, which last
  // as long as the program; a view of a temporary string would dangle.
  static const std::vector<ScenarioCommand> table = {
      {"scene", {{"NAME", "load scene NAME by name and run one frame"}}, kGame, Scene},
      {"frames", {{"N", "run N frames"}}, kGame, Frames},
      {"seconds", {{"S", "run frames until S seconds of unscaled time have passed"}}, kGame, Seconds},
      {"until-active",
       {{"PATH [S]",
         "run frames until PATH is active in the hierarchy; fail after S seconds of unscaled time (default 120)"}},
       kGame,
       UntilActive},
      {"click", {{"PATH", "press that button; fails unless it is active and interactable"}}, kGame, Click},
      {"key",
       {{"KEY down|up", "hold or release a key (`Up Down Left Right W A S D Space Escape Return E`)"}},
       kGame,
       Key},
      {"autopilot", {{"on|off", "let the autopilot play, or stop it"}}, kGame, Autopilot},
      {"set-pref", {{"KEY N", "store N under KEY"}}, kGame, SetPref},
      {"clear-pref", {{"KEY", "delete the stored setting KEY"}}, kGame, ClearPref},
      {"clear-prefs", {{"", "delete every stored setting"}}, kGame, ClearPrefs},
      {"set-mode", {{"N", "set the selected mode"}}, kGame, SetMode},
      {"set-level", {{"N", "set the selected level"}}, kGame, SetLevel},
      {"expect-pref", {{"KEY N|absent", "the stored setting KEY is N / is absent"}}, kGame, ExpectPref},
      {"expect-mode", {{"N", "the selected mode is N"}}, kGame, ExpectMode},
      {"expect-level", {{"N", "the selected level is N"}}, kGame, ExpectLevel},
      {"expect-scene", {{"NAME", "the active scene is NAME"}}, kGame, ExpectScene},
      {"expect-timescale", {{"X", "the time scale is X, to within a millionth (of X when X is more than 1)"}},
       kGame,
       ExpectTimescale},
      {"expect-active", {{"PATH yes|no", "active in the hierarchy or not"}}, kGame, ExpectActive},
      {"expect-text", {{"PATH TEXT", "the text element on PATH shows exactly TEXT"}}, kGame, ExpectText},
      {"expect-image", {{"PATH on|off", "the image element on PATH is enabled / disabled"}}, kGame, ExpectImage},
      {"expect-interactable",
       {{"PATH yes|no", "the button on PATH reacts to presses / does not"}},
       kGame,
       ExpectInteractable},
      {"expect-log", {{"TEXT", "some engine log line since the last `mark` contains TEXT"}}, kGame, ExpectLog},
      {"expect-no-log", {{"TEXT", "no engine log line since the last `mark` contains TEXT"}}, kGame, ExpectNoLog},
      {"expect-event",
       {{"NAME [N]",
         "the analytics event NAME was forwarded (to both networks) since the last `mark`: at least once, or "
         "exactly N times"}},
       kGame,
       ExpectEvent},
      {"mark",
       {{"", "start a new window for `expect-log`, `expect-no-log`, `expect-event`, `expect-ad` and `expect-alert`"}},
       kGame,
       Mark},
      {"ads",
       {{"NETWORK fill yes|no", "from now on that network's loads fill, or answer no fill (default yes)"},
        {"NETWORK end finish|skip|fail",
         "how that network's next shown ads end: watched to the end, closed before the end, failed to show (default "
         "finish)"},
        {"close",
         "the player closes the ad on screen now (a rewarded video closed before its end counts as skipped; the "
         "house interstitial as with its close control); fails when no ad is on screen"}},
       kAds,
       Ads},
      {"expect-ad",
       {{"NETWORK KIND N",
         "exactly N ads of KIND (`banner`, `interstitial`, `rewarded`) of NETWORK were put on screen since the last "
         "`mark`"}},
       kAds,
       ExpectAd},
      {"expect-alert",
       {{"TEXT", "a native alert showing exactly TEXT appeared since the last `mark`"}},
       kAds,
       ExpectAlert},
  };
  return table;
}

const ScenarioCommand* FindScenarioCommand(std::string_view name) {
  // Compares whole names, so `expect` does not find `expect-ad`. If two entries had the same name,
  // the first would win and the second could not be reached.
  for (const ScenarioCommand& command : ScenarioCommands())
    if (command.name == name) return &command;
  return nullptr;
}

std::string ScenarioUsage(const ScenarioCommand& command) {
  std::string usage;
  for (std::size_t i = 0; i < command.forms.size(); ++i) {
    // The last form is joined with "or" and the ones before it with commas: the three forms of
    // `ads` read "A, B or C", and a single form gets no separator.
    if (i > 0) usage += i + 1 == command.forms.size() ? " or " : ", ";
    usage += Written(command, command.forms[i].arguments);
  }
  return usage;
}

std::string ScenarioCommandTable(ScenarioCommandGroup group) {
  std::string table = "| command | meaning |\n|---|---|\n";
  for (const ScenarioCommand& command : ScenarioCommands()) {
    // Filters by group but keeps the table's order. Each form gets a row of its own, so `ads`
    // fills three. A meaning is copied as it stands and must not contain a bar, which would start
    // another markdown cell.
    if (command.group != group) continue;
    for (const ScenarioForm& form : command.forms)
      table += "| " + DocsForms(command, form.arguments) + " | " + std::string(form.meaning) + " |\n";
  }
  return table;
}

std::string ScenarioStep::Malformed() const {
  // Puts the line together again from the name and the verbatim rest, so surplus blanks in the
  // arguments show up in the message. An empty rest adds no blank after the name.
  const std::string line = std::string(command.name) + (rest.empty() ? "" : " " + rest);
  return "expected " + ScenarioUsage(command) + ", got " + Quote(line);
}

}  // namespace rescue::app
