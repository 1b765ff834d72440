#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "app/run_limits.h"

namespace rescue::app {

namespace {
bool ToDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}
// "--frame-time must lie between 0.0001 and 1 seconds, not 5"
std::string OutOfRange(const std::string& option, double low, double high, const std::string& given) {
  std::ostringstream s;
  s << option << " must lie between " << low << " and " << high << " seconds, not " << given;
  return s.str();
}
bool ToInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

const char* UsageText() {
  return R"(usage: rescue [options]
  --headless              run without a window on a virtual clock
  --script FILE           run a scenario file (with --headless); exit 0 when every expectation holds
  --autoplay              let the autopilot play one mission: headless, exit 0 on completion;
                          in the window, watch it play
  --driver D              how the autopilot plays: axes (default), or keys (arrows only, pressed
                          and released, reacting 0.2 s late: what a person can do)
  --mode M --level N      the mission to play (mode 0: rescue vehicle, 1: helicopter)
  --scene NAME            the scene to start in (KavoDemo: the maker's package demo)
  --seconds S             length of a plain headless run (default 10, at most 86400)
  --frame-time S          virtual frame time of headless runs (default 1/60; 0.0001 to 1)
  --data-dir DIR          folder of the stored settings and the analytics journal
  --identifier ID         package identifier (default com.example.rescue)
  --platform P            linux (default), android or web: how store links behave
  --http-timeout S        bound of a download that holds the frame (default 4, at most 300)
  --screenshot FILE       save a picture after --seconds (PNG, or BMP when the name ends in
                          .bmp), then quit; headless runs and scenarios save their end state
  --config-host URL       the maker's configuration server (https; http only on 127.0.0.1,
                          ::1 or localhost); default from the build
  --offline               every request to the configuration server fails at once
  --config-ca FILE        an extra certificate authority (PEM) to trust for that server
  --no-cache              fetch the cross promotion's list and pictures whole, not keeping them
                          in the data folder (http-cache.sqlite3) nor asking whether they changed
  --ads-report            headless: print the ad mediation report after the first second, exit 0
  --ads-debugger          window: open the mediation debugger (F9) at start
  --help                  this text
)";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--no-cache") {
      o.noCache = true;
    } else if (a == "--ads-report") {
      o.adsReport = true;
    } else if (a == "--ads-debugger") {
      o.adsDebugger = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--script" || a == "--data-dir" || a == "--identifier" || a == "--scene" ||
               a == "--screenshot" || a == "--config-host" || a == "--config-ca") {
      if (!value(v)) return std::nullopt;
      // An empty folder or file name would mean the working folder, or nothing at all.
      if (v.empty() && a != "--identifier" && a != "--scene") {
        error = a + " needs a value";
        return std::nullopt;
      }
      if (a == "--config-host") o.configHost = v;
      if (a == "--config-ca") o.configCa = v;
      if (a == "--script") o.script = v;
      if (a == "--data-dir") o.dataDir = v;
      if (a == "--identifier") o.identifier = v;
      if (a == "--scene") o.scene = v;
      if (a == "--screenshot") o.screenshot = v;
    } else if (a == "--driver") {
      if (!value(v)) return std::nullopt;
      if (v != "axes" && v != "keys") {
        error = "--driver must be axes or keys, not " + v;
        return std::nullopt;
      }
      o.keysDriver = v == "keys";
    } else if (a == "--platform") {
      if (!value(v)) return std::nullopt;
      if (v != "linux" && v != "android" && v != "web") {
        error = "--platform must be linux, android or web, not " + v;
        return std::nullopt;
      }
      o.platform = v;
    } else if (a == "--frame-time" || a == "--http-timeout" || a == "--seconds") {
      double d = 0;
      if (!value(v)) return std::nullopt;
      if (!ToDouble(v, d) || !(d > 0)) {
        error = a + " needs a positive number, not " + v;
        return std::nullopt;
      }
      const double low = a == "--frame-time" ? kMinFrameSeconds : 0;
      const double high = a == "--frame-time"     ? kMaxFrameSeconds
                          : a == "--http-timeout" ? kMaxHttpTimeoutSeconds
                                                  : kMaxCommandSeconds;
      if (d < low || d > high) {
        error = OutOfRange(a, low, high, v);
        return std::nullopt;
      }
      if (a == "--frame-time") o.frameTime = d;
      if (a == "--http-timeout") o.httpTimeout = d;
      if (a == "--seconds") o.seconds = d;
    } else if (a == "--mode" || a == "--level") {
      int n = 0;
      if (!value(v)) return std::nullopt;
      if (!ToInt(v, n)) {
        error = a + " needs a whole number, not " + v;
        return std::nullopt;
      }
      if (a == "--mode") o.mode = n;
      if (a == "--level") o.level = n;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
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
    error = std::string("--ads-report and ") + (o.script ? "--script" : o.autoplay ? "--autoplay" : "--screenshot") +
            " do not go together";
    return std::nullopt;
  }
  return o;
}

}  // namespace rescue::app
