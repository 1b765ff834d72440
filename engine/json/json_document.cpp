#include "engine/json/json_document.h"

#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/json/key_hash.h"

namespace engine {

namespace {

using Sax = nlohmann::json_sax<nlohmann::json>;

std::uint32_t KeyHash32(std::string_view key) { return static_cast<std::uint32_t>(JsonKeyHash(key)); }

// Slots of an indexed object of `members` members: at most half of them taken, so that a search
// ends soon. The builder grows an index by this same rule, so a reader can tell its size.
std::uint32_t SlotCount(std::uint32_t members) {
  std::uint32_t slots = 32;
  while (slots < members * 2) slots *= 2;
  return slots;
}

}  // namespace

// Builds the flat document from the parser's events. Each container gets its value when it opens
// (so values stay in document order) and its run of items or members when it closes; until then
// they wait on the pending stacks, above those of the containers around it.
class JsonDocumentBuilder final : public Sax {
 public:
  using Kind = JsonDocument::Kind;
  using Index = JsonDocument::Index;

  // Keys and strings never take more room than the text they came from.
  JsonDocumentBuilder(std::string_view text, std::string& whyNot) : whyNot_(whyNot) { document_.text_.reserve(text.size()); }

  JsonDocument Finish() && { return std::move(document_); }

  bool null() override {
    Add(Kind::Null);
    return true;
  }
  bool boolean(bool value) override {
    At(Add(Kind::Boolean)).payload.boolean = value;
    return true;
  }
  bool number_integer(number_integer_t value) override {
    At(Add(Kind::Integer)).payload.integer = value;
    return true;
  }
  bool number_unsigned(number_unsigned_t value) override {
    At(Add(Kind::Unsigned)).payload.unsignedInteger = value;
    return true;
  }
  bool number_float(number_float_t value, const string_t&) override {
    At(Add(Kind::Float)).payload.number = value;
    return true;
  }
  bool string(string_t& text) override {
    const std::uint32_t at = Keep(text);
    JsonDocument::Value& value = At(Add(Kind::String));
    value.first = at;
    value.count = static_cast<std::uint32_t>(text.size());
    return true;
  }
  bool binary(binary_t&) override { return false; }  // JSON text holds none

  bool start_object(std::size_t) override {
    open_.push_back(Open{Add(Kind::Object), true, pendingMembers_.size()});
    return true;
  }
  bool key(string_t& key) override {
    Open& object = open_.back();
    Settle(object);
    const auto count = static_cast<std::uint32_t>(pendingMembers_.size() - object.pendingAt);
    if (object.slots.empty()) {
      if (const std::optional<std::uint32_t> seen = PendingMember(object, count, key, 0)) {
        object.target = *seen;  // a repeated key: its first place, the value that follows
        return true;
      }
      pendingMembers_.push_back(JsonDocument::Member{Keep(key), static_cast<std::uint32_t>(key.size()), 0});
      object.target = count;
      Indexed(object, count + 1, 0);
      return true;
    }
    // In an indexed object the key is taken for a new one and checked once its value has been
    // read (Settle): by then the slot it hashes to has come in from memory, which in a large
    // index is most of what a look-up costs.
    const std::uint32_t hash = KeyHash32(key);
    __builtin_prefetch(&object.slots[hash & (object.slots.size() - 1)]);
    pendingMembers_.push_back(JsonDocument::Member{Keep(key), static_cast<std::uint32_t>(key.size()), 0});
    object.target = count;
    object.unsettled = true;
    object.unsettledHash = hash;
    return true;
  }
  bool end_object() override {
    Settle(open_.back());
    Open object = std::move(open_.back());
    open_.pop_back();
    JsonDocument::Value& value = At(object.value);
    value.first = static_cast<std::uint32_t>(document_.members_.size());
    value.count = static_cast<std::uint32_t>(pendingMembers_.size() - object.pendingAt);
    document_.members_.insert(document_.members_.end(), pendingMembers_.begin() + static_cast<std::ptrdiff_t>(object.pendingAt),
                              pendingMembers_.end());
    pendingMembers_.resize(object.pendingAt);
    if (!object.slots.empty()) {
      value.slotsAt = static_cast<std::uint32_t>(document_.slots_.size());
      document_.slots_.insert(document_.slots_.end(), object.slots.begin(), object.slots.end());
    }
    return true;
  }

  bool start_array(std::size_t) override {
    open_.push_back(Open{Add(Kind::Array), false, pendingItems_.size()});
    return true;
  }
  bool end_array() override {
    const Open array = std::move(open_.back());
    open_.pop_back();
    JsonDocument::Value& value = At(array.value);
    value.first = static_cast<std::uint32_t>(document_.items_.size());
    value.count = static_cast<std::uint32_t>(pendingItems_.size() - array.pendingAt);
    document_.items_.insert(document_.items_.end(), pendingItems_.begin() + static_cast<std::ptrdiff_t>(array.pendingAt),
                            pendingItems_.end());
    pendingItems_.resize(array.pendingAt);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    whyNot_ = error.what();
    return false;
  }

 private:
  using Slot = JsonDocument::Slot;

  struct Open {
    Index value;
    bool object;
    std::size_t pendingAt;  // where its items or members start on their pending stack
    std::uint32_t target = 0;  // object: the member the next value belongs to
    std::vector<Slot> slots = {};  // object past kUnindexedMembers: the index of its members
    bool unsettled = false;  // its last member is not yet checked against the others
    std::uint32_t unsettledHash = 0;
  };

  JsonDocument::Value& At(Index index) { return document_.values_[index]; }

  std::uint32_t Keep(std::string_view text) {
    const auto at = static_cast<std::uint32_t>(document_.text_.size());
    document_.text_ += text;
    return at;
  }

  // A new value, given to the container it is in: the next item of an array, the value of the
  // object's current member (replacing an earlier one of a repeated key).
  Index Add(Kind kind) {
    const auto index = static_cast<Index>(document_.values_.size());
    document_.values_.push_back(JsonDocument::Value{kind});
    if (!open_.empty()) {
      Open& parent = open_.back();
      if (parent.object) {
        pendingMembers_[parent.pendingAt + parent.target].value = index;
      } else {
        pendingItems_.push_back(index);
      }
    }
    return index;
  }

  std::string_view KeyText(const JsonDocument::Member& member) const {
    return document_.Text(member.keyAt, member.keyLength);
  }

  // The position of `key` among the object's first `count` members, if it is there.
  std::optional<std::uint32_t> PendingMember(const Open& object, std::uint32_t count, std::string_view key,
                                             std::uint32_t hash) const {
    const JsonDocument::Member* members = pendingMembers_.data() + object.pendingAt;
    if (object.slots.empty()) {
      for (std::uint32_t i = 0; i < count; ++i)
        if (KeyText(members[i]) == key) return i;
      return std::nullopt;
    }
    const std::size_t mask = object.slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = object.slots[at];
      if (slot.member == 0) return std::nullopt;
      if (slot.hash == hash && KeyText(members[slot.member - 1]) == key) return slot.member - 1;
    }
  }

  // Checks the object's last member, taken for a new one, against the others: a repeated key
  // gives its value to the first member of that key and goes; a new one joins the index. The
  // members of any object inside it have left the pending stack by now, so the last is on top.
  void Settle(Open& object) {
    if (!object.unsettled) return;
    object.unsettled = false;
    const auto count = static_cast<std::uint32_t>(pendingMembers_.size() - object.pendingAt);
    const JsonDocument::Member last = pendingMembers_.back();
    if (const std::optional<std::uint32_t> seen = PendingMember(object, count - 1, KeyText(last), object.unsettledHash)) {
      pendingMembers_[object.pendingAt + *seen].value = last.value;
      pendingMembers_.pop_back();
      return;
    }
    Indexed(object, count, object.unsettledHash);
  }

  // Brings the object's index up to its `count` members, the last just added with `hash` (valid
  // when the object was indexed already).
  void Indexed(Open& object, std::uint32_t count, std::uint32_t hash) {
    if (count <= JsonDocument::kUnindexedMembers) return;
    if (!object.slots.empty() && count * 2 <= object.slots.size()) {
      Place(object.slots, count - 1, hash);
      return;
    }
    // A new index hashes every key; a grown one carries its hashes over.
    std::vector<Slot> old(SlotCount(count));
    old.swap(object.slots);
    if (old.empty()) {
      const JsonDocument::Member* members = pendingMembers_.data() + object.pendingAt;
      for (std::uint32_t i = 0; i < count; ++i) Place(object.slots, i, KeyHash32(KeyText(members[i])));
      return;
    }
    for (const Slot& slot : old)
      if (slot.member != 0) Place(object.slots, slot.member - 1, slot.hash);
    Place(object.slots, count - 1, hash);
  }

  static void Place(std::vector<Slot>& slots, std::uint32_t position, std::uint32_t hash) {
    const std::size_t mask = slots.size() - 1;
    std::size_t at = hash & mask;
    while (slots[at].member != 0) at = (at + 1) & mask;
    slots[at] = Slot{position + 1, hash};
  }

  std::string& whyNot_;
  JsonDocument document_;
  std::vector<Open> open_;
  std::vector<Index> pendingItems_;
  std::vector<JsonDocument::Member> pendingMembers_;
};

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::string& whyNot) {
  // Offsets are 32 bits; no document that any download brings comes near.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) {
    whyNot = "document of " + std::to_string(text.size()) + " bytes is too large to read";
    return std::nullopt;
  }
  JsonDocumentBuilder builder(text, whyNot);
  if (!nlohmann::json::sax_parse(text, &builder)) return std::nullopt;
  return std::move(builder).Finish();
}

std::uint32_t JsonDocument::CountOf(Index value) const {
  const Value& v = values_[value];
  return v.kind == Kind::Array || v.kind == Kind::Object ? v.count : 0;
}

std::string_view JsonDocument::KeyOf(Index object, std::uint32_t position) const {
  const Member& member = members_[values_[object].first + position];
  return Text(member.keyAt, member.keyLength);
}

std::optional<JsonDocument::Index> JsonDocument::Find(Index object, std::string_view key) const {
  const Value& o = values_[object];
  if (o.kind != Kind::Object) return std::nullopt;
  const Member* members = members_.data() + o.first;
  if (o.count <= kUnindexedMembers) {
    for (std::uint32_t i = 0; i < o.count; ++i)
      if (Text(members[i].keyAt, members[i].keyLength) == key) return members[i].value;
    return std::nullopt;
  }
  const Slot* slots = slots_.data() + o.slotsAt;
  const std::size_t mask = SlotCount(o.count) - 1;
  const std::uint32_t hash = KeyHash32(key);
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots[at];
    if (slot.member == 0) return std::nullopt;
    const Member& member = members[slot.member - 1];
    if (slot.hash == hash && Text(member.keyAt, member.keyLength) == key) return member.value;
  }
}

}  // namespace engine
