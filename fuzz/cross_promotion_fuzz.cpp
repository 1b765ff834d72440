// libFuzzer target: any bytes as the cross promotion's group list ("MoreApps.json") and as a
// downloaded picture. The list is read as the content fetch reads it (the group's array, each
// entry kept only when it is a plain package identifier, and the address and store link built
// from it); the same bytes then go through the picture decoder into a texture and a sprite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json_node.h"
#include "engine/render/picture_loading.h"
#include "package/package_identifier.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto document = engine::JsonNode::Parse(text)) {
    for (const char* group : {"Group1", "Group2", "Group3", "Group4", "Group5"}) {
      const engine::JsonNode list = (*document)[group];
      if (!list.IsArray()) continue;
      for (const engine::JsonNode& item : list.Items()) {
        const std::string p = item.IsString() ? item.AsText().value_or("") : std::string();
        if (!kavo::IsPlainPackageIdentifier(p)) continue;
        // What passed must be safe in an address: no separator, query, fragment, escape or
        // blank, so the picture's name (with its extension) is one plain segment, never "..".
        if (p.find_first_of("/?#%:\\ ") != std::string::npos) std::abort();
        const std::string segment = p + ".png";
        if (segment == "." || segment == "..") std::abort();
      }
    }
  }

  auto texture = std::make_shared<engine::Texture>();
  texture->name = "fuzzed";
  texture->width = 100;
  texture->height = 100;
  std::string error;
  const std::vector<std::uint8_t> bytes(data, data + size);
  if (engine::LoadImage(*texture, bytes, error)) {
    // A decoded picture is within the bound and its pixels fill it exactly.
    if (texture->width <= 0 || texture->height <= 0 || texture->width > engine::kMaxPictureSide ||
        texture->height > engine::kMaxPictureSide ||
        texture->pixels.size() != static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height))
      std::abort();
    (void)engine::SpriteOf(texture);
  } else if (error.empty() || texture->width != 100 || texture->height != 100) {
    std::abort();  // a refusal says why and leaves the texture as it was
  }
  return 0;
}
