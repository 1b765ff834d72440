#pragma once
// What the game would do with an analytics document, found by letting the game's own reader and
// network start-up do it: a throw-away analytics manager (with its log gate on) on an engine of
// its own, the document applied to it by the analytics controller as if the server had sent it,
// and the networks initialised by the configuration notification exactly as on a device. The
// package's lines and the stand-in networks' state afterwards are the answer.
//
// For tools such as the maker's document checker, not for a running game: it resets the
// analytics stand-ins and the controller, and replaces the current engine while it runs.
// Nothing is sent and nothing is written to the analytics journal.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

struct AnalyticsPreview {
  struct Line {
    bool error = false;
    std::string text;  // without the "KavoLogsManager: " prefix, e.g. "KavoAnalyticsManager: Flurry Id empty"
  };

  bool parsed = false;            // false: the game logs "Error in json response format", changes nothing
  bool analyticsEnabled = false;  // the manager's _AnalyticsEnabled afterwards
  bool debugMode = false;         // the manager's _DebugMode afterwards
  bool debugModeRead = false;     // the document set the debug mode (else the scene's value stays)
  bool idsRead = false;           // the document's "AnalyticsIDs" replaced the identifiers
  std::optional<std::string> flurryId;
  std::optional<std::string> oneSignalId;
  bool configured = false;        // the configuration notification was raised
  bool flurryStarted = false;
  std::string flurryKey;          // the key Flurry was started with
  bool flurryLogging = false;
  bool plinthStarted = false;     // the engine analytics service got its game-start event
  bool plinthDebug = false;
  std::vector<Line> lines;        // every line of the package, in order

  bool Logged(std::string_view text) const;
};

// `documentText` as the body of the server's answer for this package.
AnalyticsPreview PreviewAnalytics(std::string_view documentText);

}  // namespace kavo
