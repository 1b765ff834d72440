#pragma once
// A parsed JSON document stored flat, for JsonNode: every value in one array, every key and string
// in one text buffer, the items of each array and the members of each object in one run of their
// own array. Reading a document costs time in step with its size however many keys its objects
// hold: a key is found by a walk over a small object's members, and through a hash index over a
// larger one's (key_hash.h); a repeated key keeps its first place and takes its last value.
// Freeing one is freeing a few arrays. Immutable once parsed; any thread may read it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonDocument {
 public:
  using Index = std::uint32_t;  // a value's place in the document; 0 is the root

  enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  // The document of `text`, or the parser's reason why there is none. The text has been checked
  // for depth and NUL bytes by the caller (JsonNode::Parse).
  static std::optional<JsonDocument> Parse(std::string_view text, std::string& whyNot);

  Kind KindOf(Index value) const { return values_[value].kind; }
  bool BooleanOf(Index value) const { return values_[value].payload.boolean; }
  std::int64_t IntegerOf(Index value) const { return values_[value].payload.integer; }
  std::uint64_t UnsignedOf(Index value) const { return values_[value].payload.unsignedInteger; }
  double FloatOf(Index value) const { return values_[value].payload.number; }
  std::string_view StringOf(Index value) const { return Text(values_[value].first, values_[value].count); }
  // Items of an array or members of an object; 0 for anything else.
  std::uint32_t CountOf(Index value) const;

  Index ItemOf(Index array, std::uint32_t position) const { return items_[values_[array].first + position]; }
  std::string_view KeyOf(Index object, std::uint32_t position) const;
  Index MemberValueOf(Index object, std::uint32_t position) const { return members_[values_[object].first + position].value; }
  // The value under `key` in `object`, or nullopt.
  std::optional<Index> Find(Index object, std::string_view key) const;

  // Objects up to this many members are searched from the front and carry no index.
  static constexpr std::uint32_t kUnindexedMembers = 8;

 private:
  friend class JsonDocumentBuilder;

  union Payload {
    bool boolean;
    std::int64_t integer;
    std::uint64_t unsignedInteger;
    double number;
  };
  struct Value {
    Kind kind = Kind::Null;
    // String: offset and length in text_. Array: first item in items_ and count. Object: first
    // member in members_ and count.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    // Object past kUnindexedMembers: its first slot in slots_.
    std::uint32_t slotsAt = 0;
    Payload payload{};
  };
  struct Member {
    std::uint32_t keyAt = 0, keyLength = 0;
    Index value = 0;
  };
  // One slot of an object's index: the member's position in the object + 1 (0: a free slot) and
  // the low half of its key's hash, which places it and spares most key comparisons.
  struct Slot {
    std::uint32_t member = 0;
    std::uint32_t hash = 0;
  };

  std::string_view Text(std::uint32_t at, std::uint32_t length) const { return std::string_view(text_).substr(at, length); }

  std::vector<Value> values_;
  std::vector<Index> items_;
  std::vector<Member> members_;
  std::vector<Slot> slots_;
  std::string text_;
};

}  // namespace engine
