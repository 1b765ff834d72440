/*
 * Parses the command line from one table: an entry holds an option's spelling, its help and a
 * function that checks the value and writes it into Options, so the parser and the usage text draw
 * on the same list. ParseOptions looks up each argument, takes the next one as its value when the
 * entry names one, and lets the entry apply it. Combinations of options are tested only after the
 * last argument. The first problem ends parsing, with its message in the caller's error string.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string_view>

#include "app/run_limits.h"
#include "engine/app/usage_text.h"

namespace rescue::app {

namespace {

// What an option does to the options with its value (empty for a switch); false, with `error`
// set, when the value cannot be used.
using Apply = std::function<bool(Options& o, const std::string& value, std::string& error)>;

// One option of the command line: how it is written, the value it takes ("" for none), its help
// in the usage text, and what it does.
struct OptionEntry {
  // The entry holds views, not copies, so the text behind them must outlive the table; the string
  // literals in OptionTable do.
  std::string_view name;
  std::string_view argument;
  std::string_view help;
  Apply apply;
  std::string_view alias = {};  // another way of writing it
};

bool ToDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole text must be used up, so "5s" is refused. strtod itself accepts "inf" and "nan",
  // which are left for the caller to turn away.
  return !s.empty() && end && *end == '\0';
}

bool ToInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars would read "3x" as 3, hence the check that it stopped at the end. Empty text and a
  // number too large for int come back as errors, and a leading plus sign or blank is not
  // accepted.
  return ec == std::errc() && p == s.data() + s.size();
}

// "--frame-time must lie between 0.0001 and 1 seconds, not 5"
std::string OutOfRange(std::string_view option, double low, double high, const std::string& given) {
  std::ostringstream s;
  s << option << " must lie between " << low << " and " << high << " seconds, not " << given;
  return s.str();
}

// "linux, android or web"
std::string Alternatives(const std::vector<std::string_view>& choices) {
  std::string text;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // The last choice gets " or ", the ones between get a comma: with two choices, index 1 is
    // already the last, which gives "axes or keys".
    if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
    text += choices[i];
  }
  return text;
}

OptionEntry Switch(std::string_view name, std::string_view help, bool Options::*field) {
  // The value of the assignment, true, doubles as the success result, so a switch cannot fail.
  return {name, "", help, [field](Options& o, const std::string&, std::string&) { return o.*field = true; }};
}

// A folder or file name: an empty one would mean the working folder, or nothing at all.
OptionEntry Name(std::string_view name, std::string_view argument, std::string_view help,
                std::optional<std::string> Options::*field) {
  return {name, argument, help, [name, field](Options& o, const std::string& value, std::string& error) {
            if (value.empty()) {
              error = std::string(name) + " needs a value";
              return false;
            }
            o.*field = value;
            return true;
          }};
}

// Any text, the empty one included.
OptionEntry Text(std::string_view name, std::string_view argument, std::string_view help,
                std::optional<std::string> Options::*field) {
  return {name, argument, help, [field](Options& o, const std::string& value, std::string&) {
            o.*field = value;
            return true;
          }};
}

OptionEntry OneOf(std::string_view name, std::string_view argument, std::string_view help,
                 std::vector<std::string_view> choices, void (*set)(Options&, const std::string&)) {
  // The choices are captured by copy because the function lives on in the table after this
  // parameter is gone. The comparison is exact, so "Linux" is refused, and set runs only with a
  // listed value: the --driver entry can therefore treat anything but "keys" as axes.
  return {name, argument, help, [name, choices, set](Options& o, const std::string& value, std::string& error) {
            for (std::string_view choice : choices) {
              if (value == choice) {
                set(o, value);
                return true;
              }
            }
            error = std::string(name) + " must be " + Alternatives(choices) + ", not " + value;
            return false;
          }};
}

// A length of time in seconds, more than 0 and within [low, high].
OptionEntry Length(std::string_view name, std::string_view argument, std::string_view help, double low, double high,
                  double Options::*field) {
  return {name, argument, help, [=](Options& o, const std::string& value, std::string& error) {
            double d = 0;
            // Written as !(d > 0) rather than d <= 0 so that a NaN is refused too; every
            // comparison with it is false, and it would also slip through the range test below.
            if (!ToDouble(value, d) || !(d > 0)) {
              error = std::string(name) + " needs a positive number, not " + value;
              return false;
            }
            // Both bounds are allowed values. An infinite length passes the test above and is
            // stopped here by the upper bound.
            if (d < low || d > high) {
              error = OutOfRange(name, low, high, value);
              return false;
            }
            o.*field = d;
            return true;
          }};
}

OptionEntry WholeNumber(std::string_view name, std::string_view argument, std::string_view help,
                       std::optional<int> Options::*field) {
  return {name, argument, help, [name, field](Options& o, const std::string& value, std::string& error) {
            int n = 0;
            // Only the form is checked, so -1 or 99 passes; RunAutoplay holds the number against
            // the modes and levels that exist.
            if (!ToInt(value, n)) {
              error = std::string(name) + " needs a whole number, not " + value;
              return false;
            }
            o.*field = n;
            return true;
          }};
}

// The command line, in the order the usage text lists it (README.md carries a copy, held to it
// by tests/app/command_docs_test.cpp).
const std::vector<OptionEntry>& OptionTable() {
  // Built on first use, then constant for the rest of the run, so the pointers that FindOption
  // hands out stay valid.
  static const std::vector<OptionEntry> table = {
      Switch("--headless", "run without a window on a virtual clock", &Options::headless),
      Name("--script", "FILE",
           "run a scenario file, headless; exit 0 when every expectation holds, 1 at the first that does not",
           &Options::script),
      Switch("--autoplay",
             "let the autopilot play one mission: headless, exit 0 on completion; in the window, watch it play",
             &Options::autoplay),
      OneOf("--driver", "D",
            "how the autopilot plays: axes (default), or keys (arrows only, pressed and released, reacting 0.2 s "
            "late: what a person can do)",
            {"axes", "keys"}, [](Options& o, const std::string& v) { o.keysDriver = v == "keys"; }),
      WholeNumber("--mode", "M", "the mission to play: its mode (0: rescue vehicle, 1: helicopter)", &Options::mode),
      WholeNumber("--level", "N", "the mission to play: its level, from 1", &Options::level),
      Text("--scene", "NAME",
           "the scene to start in (KavoDemo: the maker's package demo, a button for each ads, analytics and "
           "native-alert operation)",
           &Options::scene),
      Length("--seconds", "S", "length of a plain headless run (default 10, at most 86400)", 0, kMaxCommandSeconds,
             &Options::seconds),
      Length("--frame-time", "S", "virtual frame time of headless runs (default 1/60; 0.0001 to 1)", kMinFrameSeconds,
             kMaxFrameSeconds, &Options::frameTime),
      Name("--data-dir", "DIR", "folder of the stored settings and the analytics journal", &Options::dataDir),
      Text("--identifier", "ID",
           "package identifier (default: the build setting RESCUE_IDENTIFIER, com.example.rescue unless set)",
           &Options::identifier),
      OneOf("--platform", "P", "linux (default), android or web: how store links behave", {"linux", "android", "web"},
            [](Options& o, const std::string& v) { o.platform = v; }),
      Length("--http-timeout", "S", "bound of a download that holds the frame (default 4, at most 300)", 0,
             kMaxHttpTimeoutSeconds, &Options::httpTimeout),
      Name("--screenshot", "FILE",
           "save a picture after --seconds (PNG, or BMP when the name ends in .bmp), then quit; headless runs and "
           "scenarios save their end state",
           &Options::screenshot),
      Name("--config-host", "URL",
           "the maker's configuration server (https; http only on 127.0.0.1, ::1 or localhost); default: the build "
           "setting RESCUE_CONFIG_HOST",
           &Options::configHost),
      Switch("--offline",
             "every request to the configuration server fails at once (the game then runs on its built-in "
             "documents)",
             &Options::offline),
      Name("--config-ca", "FILE",
           "an extra certificate authority (PEM) to trust for that server; certificates are always verified",
           &Options::configCa),
      Switch("--no-cache",
             "fetch the cross promotion's list and pictures whole, not keeping them in the data folder "
             "(http-cache.sqlite3) nor asking whether they changed",
             &Options::noCache),
      Switch("--ads-report", "print the ad mediation report after the first second, headless, and exit 0",
             &Options::adsReport),
      Switch("--ads-debugger", "window: open the mediation debugger at start (F9 toggles it)", &Options::adsDebugger),
      {"--help", "", "this text", [](Options& o, const std::string&, std::string&) { return o.help = true; }, "-h"},
  };
  return table;
}

const OptionEntry* FindOption(const std::string& written) {
  // The spelling must match whole: "--seconds=5" finds nothing. The test for an empty alias keeps
  // an empty argument from matching the first option that has no alias.
  for (const OptionEntry& option : OptionTable())
    if (written == option.name || (!option.alias.empty() && written == option.alias)) return &option;
  return nullptr;
}

std::string MakeUsageText() {
  std::string text = "usage: rescue [options]\n";
  for (const OptionEntry& option : OptionTable()) {
    // Becomes "--help, -h" for an option with an alias and "--mode M" for one with a value.
    std::string written(option.name);
    if (!option.alias.empty()) written.append(", ").append(option.alias);
    if (!option.argument.empty()) written.append(" ").append(option.argument);
    text += engine::UsageOptionLines(written, option.help);
  }
  return text;
}

}  // namespace

const char* UsageText() {
  // Static, so that the pointer returned stays valid after the call.
  static const std::string text = MakeUsageText();
  return text.c_str();
}

// The arguments must come without the program's name, which would be refused as an unknown option.
// When an option is repeated the later value replaces the earlier: "--level 1 --level 2" leaves 2.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const OptionEntry* option = FindOption(a);
    if (!option) {
      error = "unknown option " + a;
      return std::nullopt;
    }
    std::string value;
    // An entry without an argument name is a switch: it consumes nothing more, and apply gets the
    // empty text.
    if (!option->argument.empty()) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken as it stands, even when it looks like an option: "--script
      // --headless" asks for a script called "--headless". Advancing i keeps the loop from reading
      // it again.
      value = args[++i];
    }
    if (!option->apply(o, value, error)) return std::nullopt;
  }
  // Tested after the loop because the two options can come in either order and one may be left at
  // its default. Each can be within its own range while the pair asks for too much: 86400 seconds
  // at 0.0001 come to 864 million frames.
  if (FramesFor(o.seconds, o.frameTime) > static_cast<double>(kMaxCommandFrames)) {
    std::ostringstream s;
    s << "--seconds " << o.seconds << " at --frame-time " << o.frameTime << " would take more than "
      << kMaxCommandFrames << " frames";
    error = s.str();
    return std::nullopt;
  }
  if (o.script && o.autoplay) {
    error = "--script and --autoplay do not go together";
    return std::nullopt;
  }
  if (o.adsReport && (o.script || o.autoplay || o.screenshot)) {
    // Names one partner only, the first that is set in the order script, autoplay, screenshot;
    // with both --script and --screenshot given, the message speaks of --script.
    error = std::string("--ads-report and ") + (o.script ? "--script" : o.autoplay ? "--autoplay" : "--screenshot") +
            " do not go together";
    return std::nullopt;
  }
  return o;
}

}  // namespace rescue::app
