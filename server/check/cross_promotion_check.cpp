// The cross promotion of one identifier, fetched by the game's own code (kavo::PreviewCrossPromotion)
// with every request answered as this server would answer it: the group and enable answers
// (controller_answers.h), "CrossPromotion/MoreApps.json" and every listed app's pictures, each
// bounded like a download. What the game decides comes from its fetch and picture loader; the
// checker only puts each outcome in a maker's words and names the file.
#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "crosspromo/cross_promotion_preview.h"
#include "engine/json/json_node.h"
#include "engine/render/decode_limits.h"
#include "engine/web/web_settings.h"
#include "server/check/checker.h"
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

bool IsPicture(const std::string& path) { return path.rfind(kIcons, 0) == 0 || path.rfind(kInterstitials, 0) == 0; }

// The CPU time left for one identifier's pictures (CheckSettings), and the pictures that came
// after it ran out.
class PictureTime {
 public:
  PictureTime() : startedAt_(engine::ThreadCpuSeconds()) {}
  bool Left() const { return engine::ThreadCpuSeconds() - startedAt_ < CheckSettings::pictureSecondsPerIdentifier; }
  void Served(const std::string& path) { served_.insert(path); }
  // A picture served once before (an app listed again) was checked all the same.
  void Skip(const std::string& path) {
    if (!served_.count(path)) unchecked_.insert(path);
  }
  bool Skipped(const std::string& path) const { return unchecked_.count(path) > 0; }
  bool SkippedAny(std::string_view folder) const {
    return std::any_of(unchecked_.begin(), unchecked_.end(), [&](const std::string& p) { return p.rfind(folder, 0) == 0; });
  }

 private:
  double startedAt_;
  std::set<std::string> served_;
  std::set<std::string> unchecked_;
};

// The app list with every group's list cut to the apps the checker looks at; `cut` receives the
// full length of each list that was cut. A list that does not parse is left to the game.
std::string ListWithin(const std::string& text, std::map<std::string, std::size_t>& cut) {
  nlohmann::ordered_json document = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) return text;
  const auto most = static_cast<std::size_t>(std::max(CheckSettings::appsPerGroup, 0));
  for (auto& [group, list] : document.items())
    if (list.is_array() && list.size() > most) {
      cut[group] = list.size();
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(most), list.end());
    }
  return cut.empty() ? text : document.dump();
}

// What this server sends for `path`, as the game's web layer would hand it over; a picture that
// comes after the checker's time ran out is not handed over at all, and the app list only as far
// as the checker looks (`cut`).
kavo::CrossPromotionAnswer Serve(const CheckContext& context, const std::string& path, PictureTime& time,
                                 std::map<std::string, std::size_t>& cut) {
  const std::string groups = std::string(kGroupsPath.substr(1)) + "?unique_identifier=";
  const std::string enable = std::string(kEnablePath.substr(1)) + "?unique_identifier=";
  if (path.rfind(groups, 0) == 0) return FromController(GroupAnswer(context.folder, path.substr(groups.size())));
  if (path.rfind(enable, 0) == 0) return FromController(EnableAnswer(context.folder, path.substr(enable.size())));
  kavo::CrossPromotionAnswer out;
  if (IsPicture(path) && !time.Left()) {
    time.Skip(path);
    out.failed = true;
    out.error = "(not checked: the checker's time for pictures ran out)";
    return out;
  }
  if (IsPicture(path)) time.Served(path);
  const Download download = Downloaded(context.folder, path);
  if (download.missing) {
    out.failed = true;
    out.error = StatusLine(404);
  } else if (download.overCap) {
    out.failed = true;
    out.error = OverCapError();
  } else if (path == kListFile) {
    const std::string list = ListWithin(download.bytes, cut);
    out.data.assign(list.begin(), list.end());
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

// The reason in the game's own line about a picture it refused ("LoadInterstitials: p: why").
std::string GameReason(const kavo::CrossPromotionPreview& p, const std::string& file, const std::string& package) {
  const std::string needle = (file.rfind(kIcons, 0) == 0 ? "Load Cross Promo Icon Error: " : "LoadInterstitials: ") + package + ": ";
  for (const kavo::CrossPromotionPreview::Line& line : p.lines)
    if (const std::size_t at = line.text.find(needle); at != std::string::npos) return line.text.substr(at + needle.size());
  return "";
}

// "256x256 PNG" for a picture the game loaded, or "-" with a finding that says why it did not.
// Only a picture the game refused is decoded again, for the reason in a maker's words, and only
// while the checker's time lasts (then the game's own reason is quoted); a file over the download
// cap is not read at all.
std::string PictureOutcome(const CheckContext& context, const std::string& file, const std::string& package,
                           const kavo::CrossPromotionPreview& p, const PictureTime& time, CheckReport& report) {
  const std::vector<kavo::CrossPromotionPreview::Picture>& shown = file.rfind(kIcons, 0) == 0 ? p.icons : p.interstitials;
  const kavo::CrossPromotionPreview::Picture* loaded = Find(shown, package);
  if (time.Skipped(file)) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", CheckSettings::pictureSecondsPerIdentifier);
    report.Fail(file, std::string("not checked: the pictures before it used up the ") + seconds +
                          " s of CPU time the checker gives one identifier's pictures");
    return "?";
  }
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
  if (time.Left())
    CheckPicture(download.bytes, problem);
  else if (const std::string why = GameReason(p, file, package); !why.empty())
    problem = "would not load: the game logs \"" + why + "\"";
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
  PictureTime time;
  std::map<std::string, std::size_t> cut;
  const kavo::CrossPromotionPreview p =
      kavo::PreviewCrossPromotion(context.identifier, [&](const std::string& path) { return Serve(context, path, time, cut); });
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
  if (const auto it = cut.find(p.group); it != cut.end())
    report.Fail(listFile, p.group + " lists " + std::to_string(it->second) + " apps, more than the " +
                              std::to_string(CheckSettings::appsPerGroup) + " the checker looks at: the rest are not checked, and " +
                              "the game would fetch two pictures for each of them, one after another, before it shows any");
  std::set<std::string> skippedLines;  // each item is skipped once per picture kind; one finding is enough
  for (const kavo::CrossPromotionPreview::Line& line : p.lines) {
    constexpr std::string_view skipped = "Skipped a listed package that is not a plain identifier: ";
    const std::size_t at = line.text.find(skipped);
    if (at != std::string::npos && skippedLines.insert(line.text).second)
      report.Fail(listFile, "an entry of " + p.group + " is not a plain package identifier (letters, digits, '.', '_'): \"" +
                                line.text.substr(at + skipped.size()) + "\"; the game would skip it");
  }

  std::string promoted;
  std::set<std::string> told;  // an app listed more than once is told about once
  for (const std::string& path : p.requested) {
    if (path.rfind(kIcons, 0) != 0 || !told.insert(path).second) continue;
    const std::string package = path.substr(kIcons.size(), path.size() - kIcons.size() - 4);  // without ".png"
    promoted += (promoted.empty() ? "" : ", ") + package;
    const std::string icon = PictureOutcome(context, path, package, p, time, report);
    const std::string picture = PictureOutcome(context, std::string(kInterstitials) + package + ".jpg", package, p, time, report);
    report.Note(package + ": icon " + icon + ", interstitial " + picture);
  }
  report.Note("promoted apps: " + (promoted.empty() ? std::string("(none)") : promoted));
  // With pictures left unchecked, whether none of a kind would load is not known.
  if (!p.iconsLoaded && !time.SkippedAny(kIcons))
    report.Fail(listFile, p.group + " gives no icon that would load: the icon button would stay hidden");
  if (!p.interstitialsLoaded && !time.SkippedAny(kInterstitials))
    report.Fail(listFile, p.group + " gives no interstitial picture that would load: the house interstitial would never load");
}

}  // namespace rescue::server
