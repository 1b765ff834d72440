// The analytics document of one identifier, read and applied by the game's own code
// (kavo::PreviewAnalytics): whether analytics start, with which debug mode, and which networks.
#include <string>

#include "analytics/analytics_preview.h"
#include "engine/json/json_node.h"
#include "server/check/document_checks.h"
#include "server/check/download.h"

namespace rescue::server {

void CheckAnalytics(const CheckContext& context, CheckReport& report) {
  const std::string file = "KavoAnalytics/" + context.identifier + ".json";
  report.Section(file);
  const Download download = Downloaded(context.folder, file);
  if (download.missing) {
    report.Fail(file, "missing: the server would answer 404 and the game would read its built-in copy");
    return;
  }
  // Cut off by the game's web layer: a connection error, after which it reads its built-in copy.
  if (download.overCap) {
    report.Fail(file, OverCapFinding(download, "reads its built-in copy"));
    return;
  }
  const std::string& text = download.bytes;
  const kavo::AnalyticsPreview p = kavo::PreviewAnalytics(text);
  for (const kavo::AnalyticsPreview::Line& line : p.lines) report.Note("game log: " + line.text);
  if (!p.parsed) {
    report.Fail(file, "does not parse: the game would log \"Error in json response format\" and start no analytics network");
    return;
  }
  // A top level that is not an object holds no switch; the game reads it as analytics off, which
  // is never what a maker meant.
  if (const std::optional<engine::JsonNode> document = engine::JsonNode::Parse(text); document && !document->IsObject()) {
    report.Fail(file, "is not a JSON object: the game would find no \"AnalyticsEnabled\" and start no analytics network");
    return;
  }
  if (!p.analyticsEnabled) {
    report.Note("analytics: off (\"Analytics are Disabled From Server Side\"); no network would be initialised");
    return;
  }
  report.Note("analytics: on");
  report.Note(std::string("debug mode: ") + (p.debugModeRead ? (p.debugMode ? "on" : "off") : "as set with the scene"));
  if (!p.idsRead)
    report.Fail(file, "no \"AnalyticsIDs\" object: the game would log \"Error in json response format\" and keep the scene's identifiers");
  if (!p.idsRead)
    report.Note("Flurry would start only with an identifier set with the scene");
  else if (p.Logged("KavoAnalyticsManager: Flurry Id empty"))
    report.Fail(file, "\"FlurryID\" is empty: Flurry would not start (\"Flurry Id empty\")");
  std::string networks;
  if (p.flurryStarted) networks = "Flurry (key " + p.flurryKey + (p.flurryLogging ? ", logging on" : "") + ")";
  if (p.plinthStarted) networks += (networks.empty() ? "" : ", ") + std::string("PLINTH analytics");
  report.Note("networks: " + (networks.empty() ? std::string("(none)") : networks));
  if (p.configured && !p.flurryStarted && !p.plinthStarted)
    report.Fail(file, "analytics are on, yet no analytics network would start");
}

}  // namespace rescue::server
