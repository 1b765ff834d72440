/*
 * Looks up an identifier's group or flag in a JSON document and turns each failure into a status
 * with a reason. GroupAnswer() and EnableAnswer() read the file on each call, while
 * ControllerAnswers goes through Current(), which keeps the last indexed version of each file.
 * Both routes end in GroupOf() or FlagOf(), which share Lookup() and take a null document to mean
 * a file that could not be had. Parsing has two stages: the whole document becomes an index of
 * JSON texts, and then just the requested value is parsed again.
 */
#include "server/controller_answers.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include <nlohmann/json.hpp>

namespace rescue::server {

// One indexed version of a document with the identity of the file it came from. It is not changed
// once Current() has stored it, so requests read it without the lock.
struct ControllerAnswers::Parsed {
  FileIdentity identity;
  ControllerDocument document;
};

namespace {

// The identifier's value in an object document, or the error answer. `document` is null for a
// missing file.
ControllerAnswer Lookup(const ControllerDocument* document, std::string_view file, std::string_view identifier,
                        engine::JsonNode& value) {
  if (!document) return {404, std::string(file) + " is missing"};
  // Tested before `object`, which is also false for a document left unread; the other order would
  // report the wrong reason.
  if (document->tooLargeSize != 0)
    return {500, std::string(file) + " is " + SizeText(document->tooLargeSize) + ", larger than the " +
                     SizeText(kMaxControllerDocumentBytes) + " the server reads"};
  if (!document->object) return {500, std::string(file) + " is not a JSON object"};
  const auto found = document->values.find(std::string(identifier));
  if (found == document->values.end()) return {404, "unknown identifier"};
  // A text the reader refuses becomes an empty node: the identifier still counts as known, and
  // judging the value is left to the caller.
  value = engine::JsonNode::Parse(found->second).value_or(engine::JsonNode());
  return {200, ""};
}

ControllerAnswer GroupOf(const ControllerDocument* document, std::string_view identifier) {
  engine::JsonNode value;
  ControllerAnswer answer = Lookup(document, kGroupsFile, identifier, value);
  if (answer.status != 200) return answer;
  if (!value.IsString()) return {500, "the group of " + std::string(identifier) + " in " + std::string(kGroupsFile) + " is not a text"};
  return {200, *value.AsText()};
}

ControllerAnswer FlagOf(const ControllerDocument* document, std::string_view identifier) {
  engine::JsonNode value;
  ControllerAnswer answer = Lookup(document, kEnabledFile, identifier, value);
  if (answer.status != 200) return answer;
  const std::optional<std::string> flag = EnableFlag(value);
  if (!flag) return {500, "the flag of " + std::string(identifier) + " in " + std::string(kEnabledFile) + " is not 1 or 0"};
  return {200, *flag};
}

// The size passed in is above the cap, so it is never 0, the value that Lookup() takes to mean
// "not too large".
ControllerDocument TooLarge(std::uintmax_t size) {
  ControllerDocument document;
  document.tooLargeSize = size;
  return document;
}

std::optional<ControllerDocument> IndexedOnce(const ContentFolder& folder, std::string_view file) {
  const std::optional<ContentFolder::Bounded> text = folder.ReadAtMost(file, kMaxControllerDocumentBytes);
  if (!text) return std::nullopt;
  if (text->tooLarge) return TooLarge(text->size);
  return IndexControllerDocument(text->bytes);
}

}  // namespace

ControllerDocument IndexControllerDocument(std::string_view text) {
  ControllerDocument document;
  // The reader's own refusals: a NUL byte, which the parser would take for the end, and
  // nesting past the reader's limit.
  if (text.empty() || text.find('\0') != std::string_view::npos) return document;
  // Throwing abandons the parse at once, where returning false would merely drop the value and
  // read on. The catch below turns it into a document that is not an object.
  const auto withinDepth = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > engine::JsonNode::kMaxDepth) throw std::runtime_error("nested too deep");
    return true;
  };
  try {
    // Key order does not matter to the answers: a plain (sorted) object parses in n log n where
    // the ordered one the reader keeps would compare every key with every other.
    const nlohmann::json parsed = nlohmann::json::parse(text, withinDepth);
    if (!parsed.is_object()) return document;
    document.object = true;
    document.values.reserve(parsed.size());
    // Values are kept as compact JSON text, so a string keeps its quotes: {"a":"Group1"} stores
    // "Group1" with the quotes under a. That lets Lookup() parse it again and tell the string "1"
    // from the number 1.
    for (const auto& [key, value] : parsed.items())
      document.values.emplace(key, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  } catch (const std::exception&) {
    // Starts over, since an exception may come after `object` was set and some values were stored.
    document = ControllerDocument();
  }
  return document;
}

std::optional<std::string> EnableFlag(const engine::JsonNode& value) {
  if (!value.Exists() || value.IsObject() || value.IsArray() || value.IsNull()) return std::nullopt;
  std::string text = value.AsText().value_or("");
  // Taking unsigned char keeps tolower() defined for bytes above 127. "TRUE" thus gives "1", while
  // "yes" or "01" gives nullopt.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (text == "1" || text == "true") return "1";
  if (text == "0" || text == "false") return "0";
  return std::nullopt;
}

ControllerAnswer GroupAnswer(const ContentFolder& folder, std::string_view identifier) {
  const auto document = IndexedOnce(folder, kGroupsFile);
  return GroupOf(document ? &*document : nullptr, identifier);
}

ControllerAnswer EnableAnswer(const ContentFolder& folder, std::string_view identifier) {
  const auto document = IndexedOnce(folder, kEnabledFile);
  return FlagOf(document ? &*document : nullptr, identifier);
}

std::shared_ptr<const ControllerAnswers::Parsed> ControllerAnswers::Current(Cached& cached, std::string_view file) {
  // Opened even when the cache is fresh, because the identity to compare comes from the opened
  // file. A deleted file therefore answers 404 although its last index is still held.
  const std::optional<OpenedFile> opened = folder_.Open(file);
  if (!opened) return nullptr;
  // Held through reading and parsing, so that requests arriving meanwhile find the new index
  // instead of building their own. Each document has its own mutex and does not hold up the other.
  std::lock_guard lock(cached.mutex);
  if (cached.parsed && cached.parsed->identity == opened->identity()) return cached.parsed;
  auto parsed = std::make_shared<Parsed>();
  parsed->identity = opened->identity();
  if (opened->size() > kMaxControllerDocumentBytes) {
    parsed->document = TooLarge(opened->size());
  } else {
    // Read from the descriptor whose identity was taken, so text and identity always match.
    const std::optional<std::string> text = opened->ReadAll();
    // A failed read leaves the cache as it was, so the next request tries again.
    if (!text) return nullptr;
    parsed->document = IndexControllerDocument(*text);
  }
  // Requests still using the former index hold their own shared_ptr, so replacing it here does not
  // free it under them.
  cached.parsed = parsed;
  return parsed;
}

ControllerAnswer ControllerAnswers::Group(std::string_view identifier) {
  // Keeping `parsed` in this scope keeps the document alive during the lookup, even if another
  // request replaces the cached one.
  const auto parsed = Current(groups_, kGroupsFile);
  return GroupOf(parsed ? &parsed->document : nullptr, identifier);
}

ControllerAnswer ControllerAnswers::Enable(std::string_view identifier) {
  const auto parsed = Current(enabled_, kEnabledFile);
  return FlagOf(parsed ? &parsed->document : nullptr, identifier);
}

}  // namespace rescue::server
