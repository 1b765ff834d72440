#include "engine/json/json_node.h"

#include <cctype>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/app/log.h"
#include "engine/json/json_document.h"

namespace engine {

namespace {

// Whether '[' and '{' outside strings nest deeper than the limit. It stops at the first level
// past the limit, so a hostile text costs one pass at most and never reaches the parser.
bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character can be a quote
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > limit) return true;
        break;
      case ']':
      case '}':
        --depth;  // unbalanced text is the parser's to reject
        break;
      default: break;
    }
  }
  return false;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

// A string as JSON writes it: nlohmann's own escaping. The parser has already checked the UTF-8
// of every string, so replacing is only a guard against dump throwing.
void WriteString(std::string_view text, std::string& out) {
  out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// `value` as compact JSON, the way nlohmann writes it (numbers included), members in document
// order. Depth is bounded by JsonNode::kMaxDepth, so the recursion is too.
void WriteCompact(const JsonDocument& document, std::uint32_t value, std::string& out) {
  using Kind = JsonDocument::Kind;
  switch (document.KindOf(value)) {
    case Kind::Null: out += "null"; return;
    case Kind::Boolean: out += document.BooleanOf(value) ? "true" : "false"; return;
    case Kind::Integer: out += std::to_string(document.IntegerOf(value)); return;
    case Kind::Unsigned: out += std::to_string(document.UnsignedOf(value)); return;
    case Kind::Float: out += nlohmann::json(document.FloatOf(value)).dump(); return;
    case Kind::String: WriteString(document.StringOf(value), out); return;
    case Kind::Array:
      out += '[';
      for (std::uint32_t i = 0; i < document.CountOf(value); ++i) {
        if (i) out += ',';
        WriteCompact(document, document.ItemOf(value, i), out);
      }
      out += ']';
      return;
    case Kind::Object:
      out += '{';
      for (std::uint32_t i = 0; i < document.CountOf(value); ++i) {
        if (i) out += ',';
        WriteString(document.KeyOf(value, i), out);
        out += ':';
        WriteCompact(document, document.MemberValueOf(value, i), out);
      }
      out += '}';
      return;
  }
}

}  // namespace

std::optional<JsonNode> JsonNode::Parse(std::string_view text) {
  if (text.empty()) {
    Log::Warning("JSON: empty text");
    return std::nullopt;
  }
  // nlohmann takes a NUL byte for the end of the input and would accept whatever follows it;
  // JSON never holds a raw NUL, so a text with one is refused outright.
  if (text.find('\0') != std::string_view::npos) {
    Log::Warning("JSON: text holds a NUL byte");
    return std::nullopt;
  }
  if (NestsDeeperThan(text, kMaxDepth)) {
    Log::Warning("JSON: document nested deeper than " + std::to_string(kMaxDepth) + " levels refused");
    return std::nullopt;
  }
  std::string whyNot;
  try {
    if (std::optional<JsonDocument> document = JsonDocument::Parse(text, whyNot))
      return JsonNode(std::make_shared<const JsonDocument>(std::move(*document)), 0);
    Log::Warning("JSON: " + whyNot);
  } catch (const std::exception& e) {
    Log::Warning(std::string("JSON: ") + e.what());
  } catch (...) {
    Log::Warning("JSON: parse failed");
  }
  return std::nullopt;
}

JsonNode JsonNode::operator[](std::string_view key) const {
  if (!IsObject()) return {};
  const std::optional<std::uint32_t> found = document_->Find(value_, key);
  if (!found) return {};
  return JsonNode(document_, *found);
}

JsonNode JsonNode::operator[](int index) const {
  if (!IsArray() || index < 0 || static_cast<std::uint32_t>(index) >= document_->CountOf(value_)) return {};
  return JsonNode(document_, document_->ItemOf(value_, static_cast<std::uint32_t>(index)));
}

bool JsonNode::IsObject() const { return document_ && document_->KindOf(value_) == JsonDocument::Kind::Object; }
bool JsonNode::IsArray() const { return document_ && document_->KindOf(value_) == JsonDocument::Kind::Array; }
bool JsonNode::IsString() const { return document_ && document_->KindOf(value_) == JsonDocument::Kind::String; }
bool JsonNode::IsNull() const { return document_ && document_->KindOf(value_) == JsonDocument::Kind::Null; }

int JsonNode::Count() const { return document_ ? static_cast<int>(document_->CountOf(value_)) : 0; }

std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> keys;
  if (!IsObject()) return keys;
  const std::uint32_t count = document_->CountOf(value_);
  keys.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) keys.emplace_back(document_->KeyOf(value_, i));
  return keys;
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
  std::vector<std::pair<std::string, JsonNode>> members;
  if (!IsObject()) return members;
  const std::uint32_t count = document_->CountOf(value_);
  members.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i)
    members.emplace_back(document_->KeyOf(value_, i), JsonNode(document_, document_->MemberValueOf(value_, i)));
  return members;
}

std::vector<JsonNode> JsonNode::Items() const {
  std::vector<JsonNode> items;
  if (!IsArray()) return items;
  const std::uint32_t count = document_->CountOf(value_);
  items.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) items.push_back(JsonNode(document_, document_->ItemOf(value_, i)));
  return items;
}

std::optional<std::string> JsonNode::AsText() const {
  if (!document_ || IsNull()) return std::nullopt;
  if (IsString()) return std::string(document_->StringOf(value_));
  std::string text;
  WriteCompact(*document_, value_, text);
  return text;
}

bool JsonNode::AsBool() const {
  if (!document_) return false;
  if (document_->KindOf(value_) == JsonDocument::Kind::Boolean) return document_->BooleanOf(value_);
  std::optional<std::string> text = AsText();
  if (!text || text->empty()) return false;
  std::string_view word = *text;
  while (!word.empty() && IsBlank(word.front())) word.remove_prefix(1);
  while (!word.empty() && IsBlank(word.back())) word.remove_suffix(1);
  if (EqualsIgnoringCase(word, "true")) return true;
  if (EqualsIgnoringCase(word, "false")) return false;
  return true;
}

}  // namespace engine
