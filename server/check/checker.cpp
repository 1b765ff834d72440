/*
 * Runs every document check for each package identifier and turns the number of findings into an
 * exit code. The identifiers come from the caller or, when none are given, from the file names and
 * JSON keys in the content folder. One report is shared by all checks, so its findings add up
 * across identifiers.
 */
#include "server/check/checker.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/json/json_node.h"
#include "server/check/document_checks.h"
#include "server/controller_answers.h"

namespace rescue::server {

namespace {

// The file stem is the identifier: "com.example.rescue.json" gives "com.example.rescue", as only
// the last extension is dropped. With the error code, a missing subfolder gives no entries instead
// of throwing.
void StemsOf(const ContentFolder& folder, std::string_view sub, std::set<std::string>& into) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder.root() / std::string(sub), ec)) {
    const std::filesystem::path& p = entry.path();
    // Only a file the server would serve names an identifier (not a link out of the folder).
    if (p.extension() == ".json" && folder.Open(std::string(sub) + "/" + p.filename().string())) into.insert(p.stem().string());
  }
}

void KeysOf(const ContentFolder& folder, std::string_view file, std::set<std::string>& into) {
  // Read as the server reads it: one too large to read names no identifier (its check says why).
  const auto text = folder.ReadAtMost(file, kMaxControllerDocumentBytes);
  if (!text || text->tooLarge) return;
  const auto document = engine::JsonNode::Parse(text->bytes);
  if (!document) return;
  for (const std::string& key : document->Keys()) into.insert(key);
}

}  // namespace

std::vector<std::string> IdentifiersIn(const std::string& folderPath) {
  const ContentFolder folder(folderPath);
  // The set merges identifiers named by several sources and gives them back sorted.
  std::set<std::string> ids;
  if (!folder.ok()) return {};
  StemsOf(folder, "AdsMediation", ids);
  StemsOf(folder, "KavoAnalytics", ids);
  KeysOf(folder, kGroupsFile, ids);
  KeysOf(folder, kEnabledFile, ids);
  return {ids.begin(), ids.end()};
}

int RunCheck(const std::string& folderPath, std::vector<std::string> identifiers, std::ostream& out) {
  CheckReport report(out);
  const ContentFolder folder(folderPath);
  if (!folder.ok()) {
    report.Fail(folderPath, "no such folder");
    return 1;
  }
  if (identifiers.empty()) {
    identifiers = IdentifiersIn(folderPath);
    // The build's own identifier is added only to a list gathered from the folder; a list given by
    // the caller is checked as it stands.
    if (std::find(identifiers.begin(), identifiers.end(), RESCUE_IDENTIFIER) == identifiers.end())
      identifiers.push_back(RESCUE_IDENTIFIER);
  }
  for (const std::string& id : identifiers) {
    report.Heading(id);
    const CheckContext context{folder, id};
    for (DocumentCheck check : DocumentChecks()) check(context, report);
  }
  if (report.findings() == 0) {
    out << "nothing would fail\n";
    return 0;
  }
  out << report.findings() << (report.findings() == 1 ? " finding\n" : " findings\n");
  return 1;
}

}  // namespace rescue::server
