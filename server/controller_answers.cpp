#include "server/controller_answers.h"

#include <algorithm>
#include <cctype>

namespace rescue::server {

namespace {

// The identifier's value in an object document, or the error answer.
ControllerAnswer Lookup(const ContentFolder& folder, std::string_view file, std::string_view identifier,
                        engine::JsonNode& value) {
  const std::optional<ContentFolder::Bounded> text = folder.ReadAtMost(file, kMaxControllerDocumentBytes);
  if (!text) return {404, std::string(file) + " is missing"};
  if (text->tooLarge)
    return {500, std::string(file) + " is " + SizeText(text->size) + ", larger than the " + SizeText(kMaxControllerDocumentBytes) +
                     " the server reads"};
  const std::optional<engine::JsonNode> document = engine::JsonNode::Parse(text->bytes);
  if (!document || !document->IsObject()) return {500, std::string(file) + " is not a JSON object"};
  value = (*document)[identifier];
  if (!value.Exists()) return {404, "unknown identifier"};
  return {200, ""};
}

}  // namespace

std::optional<std::string> EnableFlag(const engine::JsonNode& value) {
  if (!value.Exists() || value.IsObject() || value.IsArray() || value.IsNull()) return std::nullopt;
  std::string text = value.AsText().value_or("");
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (text == "1" || text == "true") return "1";
  if (text == "0" || text == "false") return "0";
  return std::nullopt;
}

ControllerAnswer GroupAnswer(const ContentFolder& folder, std::string_view identifier) {
  engine::JsonNode value;
  ControllerAnswer answer = Lookup(folder, kGroupsFile, identifier, value);
  if (answer.status != 200) return answer;
  if (!value.IsString()) return {500, "the group of " + std::string(identifier) + " in " + std::string(kGroupsFile) + " is not a text"};
  return {200, *value.AsText()};
}

ControllerAnswer EnableAnswer(const ContentFolder& folder, std::string_view identifier) {
  engine::JsonNode value;
  ControllerAnswer answer = Lookup(folder, kEnabledFile, identifier, value);
  if (answer.status != 200) return answer;
  const std::optional<std::string> flag = EnableFlag(value);
  if (!flag) return {500, "the flag of " + std::string(identifier) + " in " + std::string(kEnabledFile) + " is not 1 or 0"};
  return {200, *flag};
}

}  // namespace rescue::server
