#include "engine/resources/resources.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>

#include "engine/app/log.h"

// Defined by the source the build generates from assets/; must match assets/embed.cmake.
namespace rescue_assets {
struct Entry {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};
extern const Entry kEntries[];
}  // namespace rescue_assets

namespace engine {

namespace {

struct Overrides {
  std::mutex mutex;
  // nullopt hides the built-in resource of that name
  std::map<std::string, std::optional<std::string>, std::less<>> texts;
};

Overrides& TheOverrides() {
  static Overrides overrides;
  return overrides;
}

// Two assets may share a name (one file name in two folders, or with two extensions); the
// first in table order wins.
const rescue_assets::Entry* FindBuiltIn(std::string_view name) {
  for (const auto* e = rescue_assets::kEntries; e->name; ++e)
    if (name == e->name) return e;
  return nullptr;
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view name) {
  {
    auto& o = TheOverrides();
    std::lock_guard lock(o.mutex);
    auto it = o.texts.find(name);
    if (it != o.texts.end()) {
      if (it->second) return it->second;
      Log::Warning("Resource not found: " + std::string(name));
      return std::nullopt;
    }
  }
  if (const auto* e = FindBuiltIn(name)) {
    if (!e->data || e->size == 0) return std::string();
    return std::string(reinterpret_cast<const char*>(e->data), e->size);
  }
  Log::Warning("Resource not found: " + std::string(name));
  return std::nullopt;
}

std::vector<std::string> Resources::Names() {
  std::vector<std::string> names;
  for (const auto* e = rescue_assets::kEntries; e->name; ++e) names.emplace_back(e->name);
  {
    auto& o = TheOverrides();
    std::lock_guard lock(o.mutex);
    for (const auto& [name, text] : o.texts) {
      if (text) names.push_back(name);
      else names.erase(std::remove(names.begin(), names.end(), name), names.end());
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void Resources::Override(std::string name, std::optional<std::string> text) {
  auto& o = TheOverrides();
  std::lock_guard lock(o.mutex);
  o.texts.insert_or_assign(std::move(name), std::move(text));
}

void Resources::ClearOverrides() {
  auto& o = TheOverrides();
  std::lock_guard lock(o.mutex);
  o.texts.clear();
}

}  // namespace engine
