#include "server/check/picture_check.h"

// The decoder's code is private to this file, so it can never clash with another user of it.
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
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int components = 0;
  if (!stbi_info_from_memory(data, size, &info.width, &info.height, &components)) {
    problem = "is a " + info.format + " picture that does not decode (" + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  if (info.width > kMaxPictureSide || info.height > kMaxPictureSide) {
    problem = "is " + std::to_string(info.width) + "x" + std::to_string(info.height) + ", over the limit of " +
              std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide);
    return std::nullopt;
  }
  // The header may be fine and the data broken: decode it all.
  stbi_uc* pixels = stbi_load_from_memory(data, size, &info.width, &info.height, &components, 4);
  if (!pixels) {
    problem = "is a " + info.format + " picture that does not decode (" + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  stbi_image_free(pixels);
  return info;
}

}  // namespace rescue::server
