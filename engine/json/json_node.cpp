#include "engine/json/json_node.h"

#include <cctype>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/app/log.h"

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
  try {
    auto document = std::make_shared<Document>(Document::parse(text));
    const Document* root = document.get();
    return JsonNode(std::move(document), root);
  } catch (const std::exception& e) {
    Log::Warning(std::string("JSON: ") + e.what());
  } catch (...) {
    Log::Warning("JSON: parse failed");
  }
  return std::nullopt;
}

JsonNode JsonNode::operator[](std::string_view key) const {
  if (!IsObject()) return {};
  const auto& members = value_->get_ref<const Document::object_t&>();
  auto it = members.find(key);
  if (it == members.end()) return {};
  return JsonNode(document_, &it->second);
}

JsonNode JsonNode::operator[](int index) const {
  if (!IsArray() || index < 0 || static_cast<std::size_t>(index) >= value_->size()) return {};
  return JsonNode(document_, &(*value_)[static_cast<std::size_t>(index)]);
}

bool JsonNode::IsObject() const { return value_ && value_->is_object(); }
bool JsonNode::IsArray() const { return value_ && value_->is_array(); }
bool JsonNode::IsString() const { return value_ && value_->is_string(); }
bool JsonNode::IsNull() const { return value_ && value_->is_null(); }

int JsonNode::Count() const {
  if (!IsObject() && !IsArray()) return 0;
  return static_cast<int>(value_->size());
}

std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> keys;
  if (!IsObject()) return keys;
  keys.reserve(value_->size());
  for (const auto& item : value_->items()) keys.push_back(item.key());
  return keys;
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
  std::vector<std::pair<std::string, JsonNode>> members;
  if (!IsObject()) return members;
  members.reserve(value_->size());
  for (const auto& [key, value] : value_->get_ref<const Document::object_t&>()) members.emplace_back(key, JsonNode(document_, &value));
  return members;
}

std::vector<JsonNode> JsonNode::Items() const {
  std::vector<JsonNode> items;
  if (!IsArray()) return items;
  items.reserve(value_->size());
  for (const auto& item : *value_) items.push_back(JsonNode(document_, &item));
  return items;
}

std::optional<std::string> JsonNode::AsText() const {
  if (!value_ || value_->is_null()) return std::nullopt;
  if (value_->is_string()) return value_->get_ref<const std::string&>();
  // The parser has already checked the UTF-8 of every string, so replacing is only a guard
  // against dump throwing.
  return value_->dump(-1, ' ', false, Document::error_handler_t::replace);
}

bool JsonNode::AsBool() const {
  if (!value_) return false;
  if (value_->is_boolean()) return value_->get<bool>();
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
