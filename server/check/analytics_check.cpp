// The analytics document of one identifier. It is read here with the engine's JSON reader and
// the document's rules (the switch, debug mode, the two identifiers), beside the game's analytics
// manager rather than through it.
#include <string>

#include "engine/json/json_node.h"
#include "server/check/document_checks.h"

namespace rescue::server {

void CheckAnalytics(const CheckContext& context, CheckReport& report) {
  const std::string file = "KavoAnalytics/" + context.identifier + ".json";
  report.Section(file);
  const std::optional<std::string> text = context.folder.Read(file);
  if (!text) {
    report.Fail(file, "missing: the server would answer 404 and the game would read its built-in copy");
    return;
  }
  const std::optional<engine::JsonNode> document = engine::JsonNode::Parse(*text);
  if (!document) {
    report.Fail(file, "does not parse: the game would log \"Error in json response format\" and start no analytics network");
    return;
  }
  if (!document->IsObject()) {
    report.Fail(file, "is not a JSON object: the game would find no \"AnalyticsEnabled\" and start no analytics network");
    return;
  }
  if (!(*document)["AnalyticsEnabled"].AsBool()) {
    report.Note("analytics: off (\"Analytics are Disabled From Server Side\"); no network would be initialised");
    return;
  }
  report.Note("analytics: on");
  const engine::JsonNode debug = (*document)["DebugMode"];
  report.Note(std::string("debug mode: ") + (debug.Exists() ? (debug.AsBool() ? "on" : "off") : "as set with the scene"));
  const engine::JsonNode ids = (*document)["AnalyticsIDs"];
  if (!ids.IsObject()) {
    report.Fail(file, "no \"AnalyticsIDs\" object: the game would log \"Error in json response format\" and keep the scene's identifiers");
    report.Note("networks: PLINTH analytics; Flurry only with an identifier set with the scene");
    return;
  }
  const std::string flurry = ids["FlurryID"].AsText().value_or("");
  if (flurry.empty()) {
    report.Fail(file, "\"FlurryID\" is empty: Flurry would not start (\"Flurry Id empty\")");
    report.Note("networks: PLINTH analytics");
  } else {
    report.Note("networks: Flurry (key " + flurry + "), PLINTH analytics");
  }
}

}  // namespace rescue::server
