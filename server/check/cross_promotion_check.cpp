// The cross promotion of one identifier, as the game fetches it: the group answer, the enable
// answer, the group's list in "MoreApps.json", and for every other app of the list its icon and
// interstitial picture. The controller answers are the server's own (controller_answers.h).
#include <string>

#include "engine/json/json_node.h"
#include "server/check/document_checks.h"
#include "server/check/picture_check.h"
#include "server/controller_answers.h"

namespace rescue::server {

namespace {

bool KnownGroup(const std::string& group) {
  for (const char* g : {"Group1", "Group2", "Group3", "Group4", "Group5"})
    if (group == g) return true;
  return false;
}

// "256x256 PNG", or "-" with a finding.
std::string CheckPictureFile(const CheckContext& context, const std::string& file, CheckReport& report, int& good) {
  const std::optional<std::string> bytes = context.folder.Read(file);
  if (!bytes) {
    report.Fail(file, "missing: the game would skip this app");
    return "-";
  }
  std::string problem;
  const std::optional<PictureInfo> info = CheckPicture(*bytes, problem);
  if (!info) {
    report.Fail(file, problem + ": the game would skip this app");
    return "-";
  }
  ++good;
  return std::to_string(info->width) + "x" + std::to_string(info->height) + " " + info->format;
}

}  // namespace

void CheckCrossPromotion(const CheckContext& context, CheckReport& report) {
  report.Section("CrossPromotion");
  const ControllerAnswer group = GroupAnswer(context.folder, context.identifier);
  if (group.status != 200) {
    report.Fail(std::string(kGroupsFile), "the group request would fail (" + std::to_string(group.status) + " " + group.body +
                                              "): no cross promotion");
    return;
  }
  report.Note("group: " + group.body);
  const ControllerAnswer enabled = EnableAnswer(context.folder, context.identifier);
  report.Note("enabled: " + (enabled.status == 200 ? enabled.body : "no answer (" + std::to_string(enabled.status) + ")"));
  if (!KnownGroup(group.body)) {
    report.Fail(std::string(kGroupsFile), "\"" + group.body + "\" is not Group1 to Group5: the game would log \"PackageName Missmatch\"");
    return;
  }
  if (enabled.status != 200) {
    report.Fail(std::string(kEnabledFile), "the enable request would fail (" + enabled.body + "): the game would take it as disabled");
    return;
  }
  if (enabled.body != "1") {
    report.Note("cross promotion off (\"Cross Promotion Is Disabled From Server Side\")");
    return;
  }

  const std::string listFile = "CrossPromotion/MoreApps.json";
  const std::optional<std::string> text = context.folder.Read(listFile);
  if (!text) {
    report.Fail(listFile, "missing: no app would be promoted");
    return;
  }
  const std::optional<engine::JsonNode> document = engine::JsonNode::Parse(*text);
  if (!document || !document->IsObject()) {
    report.Fail(listFile, "is not a JSON object: no app would be promoted");
    return;
  }
  const engine::JsonNode list = (*document)[group.body];
  if (!list.IsArray()) {
    report.Fail(listFile, "has no list for " + group.body + ": no app would be promoted");
    return;
  }
  std::string promoted;
  int icons = 0;
  int interstitials = 0;
  for (const engine::JsonNode& item : list.Items()) {
    if (!item.IsString() || item.AsText()->empty()) {
      report.Fail(listFile, "an entry of " + group.body + " is not a package identifier");
      continue;
    }
    const std::string package = *item.AsText();
    if (package == context.identifier) continue;  // the game never promotes itself
    promoted += (promoted.empty() ? "" : ", ") + package;
    const std::string icon = CheckPictureFile(context, "CrossPromotion/Icons/" + package + ".png", report, icons);
    const std::string picture =
        CheckPictureFile(context, "CrossPromotion/Interstitials/" + package + ".jpg", report, interstitials);
    report.Note(package + ": icon " + icon + ", interstitial " + picture);
  }
  report.Note("promoted apps: " + (promoted.empty() ? std::string("(none)") : promoted));
  if (icons == 0) report.Fail(listFile, group.body + " gives no icon that would load: the icon button would stay hidden");
  if (interstitials == 0)
    report.Fail(listFile, group.body + " gives no interstitial picture that would load: the house interstitial would never load");
}

}  // namespace rescue::server
