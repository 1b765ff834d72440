/*
 * Gives each Object a slot index and version that Object::Lookup can check later. The constructor
 * reuses a freed slot before growing the table; the destructor empties the slot and moves its
 * version on. Both work on one registry, built on first use.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine {

namespace {
using Slot = detail::ObjectSlot;
struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so that a default id never resolves
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

Object::Object() {
  auto& r = Reg();
  std::uint32_t index;
  if (!r.freeList.empty()) {
    index = r.freeList.back();
    r.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back({});
    // Growth may have moved the slots, so Lookup's pointer and count are refreshed; reuse moves
    // nothing.
    detail::objectSlots = r.slots.data();
    detail::objectSlotCount = static_cast<std::uint32_t>(r.slots.size());
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].version};
  ++r.live;
}

Object::~Object() {
  auto& r = Reg();
  auto& slot = r.slots[id_.index];
  slot.object = nullptr;
  // Id {5, 1} stops matching once slot 5 reaches version 2; a wrap skips 0, which Lookup rejects.
  if (++slot.version == 0) slot.version = 1;
  r.freeList.push_back(id_.index);
  --r.live;
}

std::size_t Object::LiveCount() { return Reg().live; }

std::string Object::TypeName() const { return BareTypeName(typeid(*this).name()); }

std::string BareTypeName(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Arguments go first: in a::B<c::D> the last "::" is inside the brackets.
  if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace engine
