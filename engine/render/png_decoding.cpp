#include "engine/render/png_decoding.h"

#include <algorithm>

#include <png.h>

namespace engine {

bool DecodePng(const std::vector<std::uint8_t>& bytes, int maxSide, int& width, int& height,
               std::vector<std::uint32_t>& rgba, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(std::min<png_uint_32>(image.width, 0x7FFFFFFF));
  height = static_cast<int>(std::min<png_uint_32>(image.height, 0x7FFFFFFF));
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
      image.height > static_cast<png_uint_32>(maxSide)) {
    png_image_free(&image);
    error = "size";
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const std::uint8_t* p = pixels.data();
  for (std::uint32_t& out : rgba) {
    out = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
    p += 4;
  }
  return true;
}

}  // namespace engine
