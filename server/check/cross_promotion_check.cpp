// The cross promotion of one identifier, fetched by the game's own code (kavo::PreviewCrossPromotion)
// with every request answered as this server would answer it: the group and enable answers
// (controller_answers.h), "CrossPromotion/MoreApps.json" and every listed app's pictures, each
// bounded like a download. What the game decides comes from its fetch and picture loader; the
// checker only puts each outcome in a maker's words and names the file.
#include <algorithm>
#include <set>
#include <string>

#include "crosspromo/cross_promotion_preview.h"
#include "engine/json/json_node.h"
#include "engine/web/web_settings.h"
#include "server/check/document_checks.h"
#include "server/check/download.h"
#include "server/check/picture_check.h"
#include "server/controller_answers.h"

namespace rescue::server {

namespace {

constexpr std::string_view kListFile = "CrossPromotion/MoreApps.json";
constexpr std::string_view kIcons = "CrossPromotion/Icons/";
constexpr std::string_view kInterstitials = "CrossPromotion/Interstitials/";

std::string StatusLine(int status) {
  const char* reason = status == 400 ? "Bad Request" : status == 404 ? "Not Found" : status == 500 ? "Internal Server Error" : "";
  return "HTTP/1.1 " + std::to_string(status) + (*reason ? std::string(" ") + reason : std::string());
}

kavo::CrossPromotionAnswer FromController(const ControllerAnswer& answer) {
  kavo::CrossPromotionAnswer out;
  out.failed = answer.status >= 400;
  if (out.failed) out.error = StatusLine(answer.status);
  const std::string body = answer.status == 200 ? answer.body : answer.body + "\n";
  out.data.assign(body.begin(), body.end());
  return out;
}

// What this server sends for `path`, as the game's web layer would hand it over.
kavo::CrossPromotionAnswer Serve(const CheckContext& context, const std::string& path) {
  const std::string groups = std::string(kGroupsPath.substr(1)) + "?unique_identifier=";
  const std::string enable = std::string(kEnablePath.substr(1)) + "?unique_identifier=";
  if (path.rfind(groups, 0) == 0) return FromController(GroupAnswer(context.folder, path.substr(groups.size())));
  if (path.rfind(enable, 0) == 0) return FromController(EnableAnswer(context.folder, path.substr(enable.size())));
  kavo::CrossPromotionAnswer out;
  const Download download = Downloaded(context.folder, path);
  if (download.missing) {
    out.failed = true;
    out.error = StatusLine(404);
  } else if (download.overCap) {
    out.failed = true;
    out.error = OverCapError();
  } else {
    out.data.assign(download.bytes.begin(), download.bytes.end());
  }
  return out;
}

const kavo::CrossPromotionPreview::Picture* Find(const std::vector<kavo::CrossPromotionPreview::Picture>& pictures,
                                                  const std::string& package) {
  auto it = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) { return p.package == package; });
  return it == pictures.end() ? nullptr : &*it;
}

// "256x256 PNG" for a picture the game loaded, or "-" with a finding that says why it did not.
// Only a picture the game refused is decoded again, for the reason; a file over the download cap
// is not read at all.
std::string PictureOutcome(const CheckContext& context, const std::string& file, const kavo::CrossPromotionPreview::Picture* loaded,
                           CheckReport& report) {
  const Download download = Downloaded(context.folder, file);
  if (download.missing) {
    report.Fail(file, "missing: the game would skip this app");
    return "-";
  }
  if (download.overCap) {
    report.Fail(file, "is " + std::to_string(download.size) + " bytes, over the download limit of " +
                          std::to_string(engine::WebSettings::maxBodyBytes) + ": the game would skip this app");
    return "-";
  }
  const std::string format = PictureFormat(download.bytes);
  if (loaded) return std::to_string(loaded->width) + "x" + std::to_string(loaded->height) + (format.empty() ? "" : " " + format);
  std::string problem;
  CheckPicture(download.bytes, problem);
  report.Fail(file, (problem.empty() ? std::string("would not load") : problem) + ": the game would skip this app");
  return "-";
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
  const ControllerAnswer enabled = EnableAnswer(context.folder, context.identifier);
  const kavo::CrossPromotionPreview p =
      kavo::PreviewCrossPromotion(context.identifier, [&](const std::string& path) { return Serve(context, path); });
  for (const kavo::CrossPromotionPreview::Line& line : p.lines) report.Note("game log: " + line.text);
  report.Note("group: " + p.group);
  report.Note("enabled: " + (enabled.status == 200 ? p.enabled : "no answer (" + std::to_string(enabled.status) + ")"));
  if (p.Logged("PackageName Missmatch")) {
    report.Fail(std::string(kGroupsFile), "\"" + p.group + "\" is not Group1 to Group5: the game would log \"PackageName Missmatch\"");
    return;
  }
  if (enabled.status != 200) {
    report.Fail(std::string(kEnabledFile), "the enable request would fail (" + enabled.body + "): the game would take it as disabled");
    return;
  }
  if (p.Logged("Cross Promotion Is Disabled From Server Side")) {
    report.Note("cross promotion off (\"Cross Promotion Is Disabled From Server Side\")");
    return;
  }

  const std::string listFile(kListFile);
  const Download list = Downloaded(context.folder, listFile);
  if (list.missing) {
    report.Fail(listFile, "missing: no app would be promoted");
    return;
  }
  if (list.overCap) {
    report.Fail(listFile, OverCapFinding(list, "promotes no app"));
    return;
  }
  const std::string& text = list.bytes;
  if (p.Logged(" holds no list of apps for ")) {
    const std::optional<engine::JsonNode> document = engine::JsonNode::Parse(text);
    if (!document || !document->IsObject())
      report.Fail(listFile, "is not a JSON object: no app would be promoted");
    else
      report.Fail(listFile, "has no list for " + p.group + ": no app would be promoted");
    return;
  }
  std::set<std::string> skippedLines;  // each item is skipped once per picture kind; one finding is enough
  for (const kavo::CrossPromotionPreview::Line& line : p.lines) {
    constexpr std::string_view skipped = "Skipped a listed package that is not a plain identifier: ";
    const std::size_t at = line.text.find(skipped);
    if (at != std::string::npos && skippedLines.insert(line.text).second)
      report.Fail(listFile, "an entry of " + p.group + " is not a plain package identifier (letters, digits, '.', '_'): \"" +
                                line.text.substr(at + skipped.size()) + "\"; the game would skip it");
  }

  std::string promoted;
  for (const std::string& path : p.requested) {
    if (path.rfind(kIcons, 0) != 0) continue;
    const std::string package = path.substr(kIcons.size(), path.size() - kIcons.size() - 4);  // without ".png"
    promoted += (promoted.empty() ? "" : ", ") + package;
    const std::string icon = PictureOutcome(context, path, Find(p.icons, package), report);
    const std::string picture = PictureOutcome(context, std::string(kInterstitials) + package + ".jpg", Find(p.interstitials, package), report);
    report.Note(package + ": icon " + icon + ", interstitial " + picture);
  }
  report.Note("promoted apps: " + (promoted.empty() ? std::string("(none)") : promoted));
  if (!p.iconsLoaded) report.Fail(listFile, p.group + " gives no icon that would load: the icon button would stay hidden");
  if (!p.interstitialsLoaded)
    report.Fail(listFile, p.group + " gives no interstitial picture that would load: the house interstitial would never load");
}

}  // namespace rescue::server
