#pragma once
// Identity of every engine object (game objects and components), and the weak handle Ref<T>.
//
// Each object owns a slot in a registry; a slot carries a version that changes when the object
// is deleted, so a Ref that outlives its target reads as empty instead of dangling. The registry
// belongs to the main thread, like every object.
#include <cstdint>
#include <string>

namespace engine {

class Object;

namespace detail {
// One registry slot: the object living in it, and the version its ids must carry.
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t version = 1;
};
// The registry's slots as Object::Lookup reads them, inline on every Ref's use; object.cpp keeps
// these two current whenever the slots grow.
inline constinit const ObjectSlot* objectSlots = nullptr;
inline constinit std::uint32_t objectSlotCount = 0;
}  // namespace detail

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t version = 0;  // 0 never names a live object
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // The bare class name of the run-time type, without namespace ("KavoAdsManager").
  std::string TypeName() const;

  static Object* Lookup(ObjectId id);
  static std::size_t LiveCount();

 private:
  ObjectId id_;
};

inline Object* Object::Lookup(ObjectId id) {
  if (id.version == 0 || id.index >= detail::objectSlotCount) return nullptr;
  const detail::ObjectSlot& slot = detail::objectSlots[id.index];
  return slot.version == id.version ? slot.object : nullptr;
}

// A weak handle: empty once the target is deleted. Copyable, cheap, never owns.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
  Ref(T& target) : Ref(&target) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return static_cast<T*>(Object::Lookup(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Alive() const { return Get() != nullptr; }
  void Reset() { id_ = {}; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  ObjectId id_;
};

// Demangles a typeid name and strips namespaces and template arguments.
std::string BareTypeName(const char* mangled);

}  // namespace engine
