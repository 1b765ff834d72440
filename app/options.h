#pragma once
// The command line of the program.
#include <optional>
#include <string>
#include <vector>

namespace rescue::app {

struct Options {
  bool headless = false;
  std::optional<std::string> script;
  std::optional<std::string> dataDir;
  double frameTime = 1.0 / 60.0;
  std::optional<std::string> identifier;
  std::string platform = "linux";
  double httpTimeout = 4.0;
  bool autoplay = false;
  bool keysDriver = false;  // --driver keys: the autopilot plays with digital keys and a person's reaction time
  std::optional<int> mode;
  std::optional<int> level;
  std::optional<std::string> scene;
  double seconds = 10;  // length of a plain headless run
  std::optional<std::string> screenshot;  // window: save a screenshot after `seconds`, then quit
  // The maker's configuration server: its base address, switched off, an extra authority.
  std::optional<std::string> configHost;
  bool offline = false;
  bool noCache = false;  // --no-cache: the cross promotion's downloads are not kept between runs
  std::optional<std::string> configCa;
  bool adsReport = false;  // headless: print the mediation report after the first frames
  bool adsDebugger = false;  // window: open the mediation debugger at start
  bool help = false;
};

// Parses argv; on a bad command line returns nullopt and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace rescue::app
