#pragma once
// The object type of the document reader's JSON trees (nlohmann::basic_json<IndexedObject>):
// members in document order, as nlohmann's ordered_map keeps them, and, past a few members, an
// index over the keys, so that finding a key takes constant time instead of a walk from the
// front. The parser finds every key it reads (a repeated key keeps its first place and takes the
// last value), so without the index reading an object of n keys costs n * n / 2 comparisons.
//
// The index holds member positions, not pointers, so a copied or moved object keeps a valid
// one. Only the operations nlohmann's basic_json calls on its object type are offered, and each
// keeps the index in step; the members cannot be changed behind its back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/key_hash.h"

namespace engine {

// The members are pairs with a key that is not const, unlike a map's, so that the member vector
// moves them when it grows instead of copying every value (a whole subtree) across; nothing
// outside this class can reach a key to change it (basic_json hands keys out as const).
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedObject
    : private std::vector<std::pair<Key, T>, typename std::allocator_traits<Allocator>::template rebind_alloc<std::pair<Key, T>>> {
  using Container =
      std::vector<std::pair<Key, T>, typename std::allocator_traits<Allocator>::template rebind_alloc<std::pair<Key, T>>>;

 public:
  using key_type = Key;
  using mapped_type = T;
  using value_type = typename Container::value_type;
  using size_type = typename Container::size_type;
  using difference_type = typename Container::difference_type;
  using allocator_type = typename Container::allocator_type;
  using reference = typename Container::reference;
  using const_reference = typename Container::const_reference;
  using iterator = typename Container::iterator;
  using const_iterator = typename Container::const_iterator;
  using key_compare = std::equal_to<>;  // transparent: keys are found by any text view

  // Objects up to this many members are searched from the front and carry no index.
  static constexpr size_type kUnindexedMembers = 8;

  IndexedObject() noexcept(noexcept(Container())) : Container{} {}
  explicit IndexedObject(const Allocator& alloc) : Container{typename Container::allocator_type(alloc)} {}
  // A repeated key in the range keeps its first member.
  template <class It>
  IndexedObject(It first, It last, const Allocator& alloc = Allocator()) : Container{typename Container::allocator_type(alloc)} {
    insert(first, last);
  }
  IndexedObject(std::initializer_list<value_type> init, const Allocator& alloc = Allocator())
      : Container{typename Container::allocator_type(alloc)} {
    insert(init.begin(), init.end());
  }

  using Container::begin;
  using Container::cbegin;
  using Container::cend;
  using Container::empty;
  using Container::end;
  using Container::get_allocator;
  using Container::max_size;
  using Container::size;

  iterator find(std::string_view key) { return begin() + static_cast<difference_type>(PositionOf(key)); }
  const_iterator find(std::string_view key) const { return cbegin() + static_cast<difference_type>(PositionOf(key)); }
  size_type count(std::string_view key) const { return PositionOf(key) < size() ? 1 : 0; }
  bool contains(std::string_view key) const { return count(key) != 0; }

  // Adds a member at the end unless the key is there already; {where the key is, whether added}.
  template <class KeyType, class Value>
  std::pair<iterator, bool> emplace(KeyType&& key, Value&& value) {
    const Search found = Find(std::string_view(key));
    if (found.position < size()) return {begin() + static_cast<difference_type>(found.position), false};
    Container::emplace_back(std::forward<KeyType>(key), std::forward<Value>(value));
    Indexed(found.hash);
    return {std::prev(end()), true};
  }
  std::pair<iterator, bool> insert(const value_type& member) { return emplace(member.first, member.second); }
  std::pair<iterator, bool> insert(value_type&& member) { return emplace(member.first, std::move(member.second)); }
  template <class It>
  void insert(It first, It last) {
    for (; first != last; ++first) insert(*first);
  }

  // The member's value, added as a default value at the end when the key is new.
  template <class KeyType>
  T& operator[](KeyType&& key) {
    return emplace(std::forward<KeyType>(key), T{}).first->second;
  }

  size_type erase(std::string_view key) {
    const size_type at = PositionOf(key);
    if (at == size()) return 0;
    erase(cbegin() + static_cast<difference_type>(at));
    return 1;
  }
  iterator erase(const_iterator pos) { return erase(pos, std::next(pos)); }
  // Later members move up, keeping their order.
  iterator erase(const_iterator first, const_iterator last) {
    const bool any = first != last;
    const iterator next = Container::erase(first, last);
    if (any) {
      slots_.clear();
      Indexed();
    }
    return next;
  }
  void clear() noexcept {
    Container::clear();
    slots_.clear();
  }

  // Members in order, compared as nlohmann compares ordered objects.
  friend bool operator==(const IndexedObject& a, const IndexedObject& b) { return a.Members() == b.Members(); }
  friend bool operator!=(const IndexedObject& a, const IndexedObject& b) { return !(a == b); }
  friend bool operator<(const IndexedObject& a, const IndexedObject& b) { return a.Members() < b.Members(); }

 private:
  // One slot of the index: the member's position + 1 (0: a free slot) and the low half of its
  // key's hash, which places it and spares most key comparisons on the way.
  struct Slot {
    std::uint32_t member = 0;
    std::uint32_t hash = 0;
  };
  // Where a search ended: the key's position (size() when absent) and, in an indexed object,
  // the key's hash, for placing it when it is added.
  struct Search {
    size_type position;
    std::uint32_t hash;
  };

  const Container& Members() const { return *this; }
  Container& Members() { return *this; }

  std::size_t Mask() const { return slots_.size() - 1; }
  static std::uint32_t Hash(std::string_view key) { return static_cast<std::uint32_t>(JsonKeyHash(key)); }

  size_type PositionOf(std::string_view key) const { return Find(key).position; }

  Search Find(std::string_view key) const {
    const Container& members = Members();
    if (slots_.empty()) {
      for (size_type i = 0; i < members.size(); ++i)
        if (std::string_view(members[i].first) == key) return {i, 0};
      return {members.size(), 0};
    }
    const std::uint32_t hash = Hash(key);
    for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
      const Slot& slot = slots_[at];
      if (slot.member == 0) return {members.size(), hash};
      if (slot.hash == hash && std::string_view(members[slot.member - 1].first) == key) return {slot.member - 1, hash};
    }
  }

  // Brings the index up to the members after one was added at the end, whose key hashes to
  // `hash` when the object was indexed already (or after a rebuild was asked for by emptying the
  // index): slots stay at most half full, so a search ends soon.
  void Indexed(std::uint32_t hash = 0) {
    const size_type n = size();
    if (n <= kUnindexedMembers) {
      slots_.clear();
      return;
    }
    if (!slots_.empty() && n * 2 <= slots_.size()) {
      Place(n - 1, hash);
      return;
    }
    // Grown out of its slots, the index carries its hashes over; a new or emptied one hashes
    // every key.
    const bool grown = !slots_.empty();
    std::vector<Slot> old;
    old.swap(slots_);
    std::size_t capacity = 32;
    while (capacity < n * 2) capacity *= 2;
    slots_.assign(capacity, Slot{});
    if (grown) {
      for (const Slot& slot : old)
        if (slot.member != 0) Place(slot.member - 1, slot.hash);
      Place(n - 1, hash);
    } else {
      for (size_type i = 0; i < n; ++i) Place(i, Hash(Members()[i].first));
    }
  }

  void Place(size_type position, std::uint32_t hash) {
    std::size_t at = hash & Mask();
    while (slots_[at].member != 0) at = (at + 1) & Mask();
    slots_[at] = Slot{static_cast<std::uint32_t>(position + 1), hash};
  }

  // Empty while the object is small.
  std::vector<Slot> slots_;
};

}  // namespace engine
