#include "server/check/picture_check.h"

#include <cstdint>
#include <vector>

#include "engine/render/picture_loading.h"

// Only the header reader is used, to name a refused picture's size; the decoder's code is
// private to this file, so it can never clash with the engine's.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace rescue::server {

namespace {

bool StartsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

}  // namespace

std::optional<PictureInfo> CheckPicture(std::string_view bytes, std::string& problem) {
  PictureInfo info;
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) {
    info.format = "PNG";
  } else if (StartsWith(bytes, "\xff\xd8\xff")) {
    info.format = "JPEG";
  } else {
    problem = bytes.empty() ? "is empty" : "is neither a PNG nor a JPEG picture";
    return std::nullopt;
  }
  engine::Texture texture;
  const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  std::string error;
  if (engine::LoadImage(texture, data, error)) {
    info.width = texture.width;
    info.height = texture.height;
    return info;
  }
  const int side = engine::kMaxPictureSide;
  int width = 0, height = 0, components = 0;
  if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width, &height, &components) &&
      (width > side || height > side)) {
    problem = "is " + std::to_string(width) + "x" + std::to_string(height) + ", over the limit of " + std::to_string(side) + "x" +
              std::to_string(side);
  } else {
    problem = "is a " + info.format + " picture that does not decode (" + error + ")";
  }
  return std::nullopt;
}

}  // namespace rescue::server
