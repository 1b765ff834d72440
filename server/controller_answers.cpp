#include "server/controller_answers.h"

#include <algorithm>
#include <cctype>

namespace rescue::server {

namespace {

// The identifier's value in an object document, or the error answer.
ControllerAnswer Lookup(const std::optional<engine::JsonNode>* document, std::string_view file, std::string_view identifier,
                        engine::JsonNode& value) {
  if (!document) return {404, std::string(file) + " is missing"};
  if (!*document || !(*document)->IsObject()) return {500, std::string(file) + " is not a JSON object"};
  value = (**document)[identifier];
  if (!value.Exists()) return {404, "unknown identifier"};
  return {200, ""};
}

ControllerAnswer GroupOf(const std::optional<engine::JsonNode>* document, std::string_view identifier) {
  engine::JsonNode value;
  ControllerAnswer answer = Lookup(document, kGroupsFile, identifier, value);
  if (answer.status != 200) return answer;
  if (!value.IsString()) return {500, "the group of " + std::string(identifier) + " in " + std::string(kGroupsFile) + " is not a text"};
  return {200, *value.AsText()};
}

ControllerAnswer FlagOf(const std::optional<engine::JsonNode>* document, std::string_view identifier) {
  engine::JsonNode value;
  ControllerAnswer answer = Lookup(document, kEnabledFile, identifier, value);
  if (answer.status != 200) return answer;
  const std::optional<std::string> flag = EnableFlag(value);
  if (!flag) return {500, "the flag of " + std::string(identifier) + " in " + std::string(kEnabledFile) + " is not 1 or 0"};
  return {200, *flag};
}

std::optional<std::optional<engine::JsonNode>> ParsedOnce(const ContentFolder& folder, std::string_view file) {
  const std::optional<std::string> text = folder.Read(file);
  if (!text) return std::nullopt;
  return engine::JsonNode::Parse(*text);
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
  const auto document = ParsedOnce(folder, kGroupsFile);
  return GroupOf(document ? &*document : nullptr, identifier);
}

ControllerAnswer EnableAnswer(const ContentFolder& folder, std::string_view identifier) {
  const auto document = ParsedOnce(folder, kEnabledFile);
  return FlagOf(document ? &*document : nullptr, identifier);
}

std::shared_ptr<const ControllerAnswers::Parsed> ControllerAnswers::Current(Cached& cached, std::string_view file) {
  const std::optional<OpenedFile> opened = folder_.Open(file);
  if (!opened) return nullptr;
  std::lock_guard lock(cached.mutex);
  if (cached.parsed && cached.parsed->identity == opened->identity()) return cached.parsed;
  // Read from the descriptor whose identity was taken, so text and identity always match.
  const std::optional<std::string> text = opened->ReadAll();
  if (!text) return nullptr;
  auto parsed = std::make_shared<Parsed>();
  parsed->identity = opened->identity();
  parsed->document = engine::JsonNode::Parse(*text);
  cached.parsed = parsed;
  return parsed;
}

ControllerAnswer ControllerAnswers::Group(std::string_view identifier) {
  const auto parsed = Current(groups_, kGroupsFile);
  return GroupOf(parsed ? &parsed->document : nullptr, identifier);
}

ControllerAnswer ControllerAnswers::Enable(std::string_view identifier) {
  const auto parsed = Current(enabled_, kEnabledFile);
  return FlagOf(parsed ? &parsed->document : nullptr, identifier);
}

}  // namespace rescue::server
