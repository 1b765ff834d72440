#pragma once
// A read-only view of one value in a parsed JSON document, with the reading rules the
// configuration documents rely on. Nodes share the document, so a node stays valid after the
// node it came from (or the parse result) is gone; a missing node stands in for any absent value.
// The document is stored flat (JsonDocument): members in document order, a key found in constant
// time, so reading a document costs time in step with its size, however many keys it has.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class JsonDocument;

class JsonNode {
 public:
  // Documents nested deeper than this are refused before parsing: deep trees make every
  // recursive walk (dump, copy, compare) a stack overflow waiting to happen.
  static constexpr int kMaxDepth = 512;

  // A missing node.
  JsonNode() = default;

  // The document's root, or nullopt (with a warning line) for an empty text, a text that is
  // not JSON, or one nested deeper than kMaxDepth. Never throws.
  static std::optional<JsonNode> Parse(std::string_view text);

  // Object member / array item; anything absent or of the wrong kind gives a missing node.
  JsonNode operator[](std::string_view key) const;
  JsonNode operator[](int index) const;

  bool Exists() const { return document_ != nullptr; }  // a JSON null that is present exists
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsNull() const;

  // Array items or object members; 0 for anything else.
  int Count() const;
  // Object keys in document order; a repeated key keeps its first place (and its last value).
  std::vector<std::string> Keys() const;
  // Object members in document order, each key with its value: Keys() without a look-up per key.
  std::vector<std::pair<std::string, JsonNode>> Members() const;
  // Array items in order; empty for anything that is not an array.
  std::vector<JsonNode> Items() const;

  // A string's own text; a number or boolean as JSON writes it; an object or array as compact
  // JSON. Null and missing nodes have no text.
  std::optional<std::string> AsText() const;
  // "true"/"false" in any case, blanks around allowed, read as themselves; any other non-empty
  // text reads true; no text or an empty one reads false.
  bool AsBool() const;

 private:
  JsonNode(std::shared_ptr<const JsonDocument> document, std::uint32_t value)
      : document_(std::move(document)), value_(value) {}

  std::shared_ptr<const JsonDocument> document_;  // none for a missing node
  std::uint32_t value_ = 0;
};

}  // namespace engine
