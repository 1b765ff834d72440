#include "engine/render/picture_loading.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include <stb/stb_image.h>

#include "engine/render/jpeg_decoding.h"

namespace engine {

namespace {

struct StbPixels {
  unsigned char* data = nullptr;
  ~StbPixels() {
    if (data) stbi_image_free(data);
  }
};

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The size a PNG's header announces, read before the decoder: it refuses a picture whose
// pixels would pass a gigabyte with no word of its size, and that refusal should say why.
bool PngHeaderSize(const std::vector<std::uint8_t>& bytes, long long& width, long long& height) {
  if (bytes.size() < 24 || !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) return false;
  if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return false;
  auto be32 = [&](std::size_t at) {
    return (static_cast<long long>(bytes[at]) << 24) | (static_cast<long long>(bytes[at + 1]) << 16) |
           (static_cast<long long>(bytes[at + 2]) << 8) | static_cast<long long>(bytes[at + 3]);
  };
  width = be32(16);
  height = be32(20);
  return true;
}

}  // namespace

bool LoadImage(Texture& texture, const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (bytes.empty()) {
    error = "the picture is empty";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "the picture file is too large";
    return false;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // The size is read from the header first, so an oversized picture is never allocated.
  const std::string tooLarge = "the picture is more than " + std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide);
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {  // a JPEG's start-of-image marker
    std::vector<std::uint32_t> pixels;
    std::string why;
    if (!DecodeJpeg(bytes, kMaxPictureSide, width, height, pixels, why)) {
      error = why == "size" ? tooLarge + " (" + std::to_string(width) + "x" + std::to_string(height) + ")"
                            : "the picture does not decode (" + why + ")";
      return false;
    }
    texture.width = width;
    texture.height = height;
    texture.pixels = std::move(pixels);
    return true;
  }
  if (long long w = 0, h = 0; PngHeaderSize(bytes, w, h) && (w > kMaxPictureSide || h > kMaxPictureSide)) {
    error = tooLarge + " (" + std::to_string(w) + "x" + std::to_string(h) + ")";
    return false;
  }
  // Only a PNG goes on to stb_image, which would also take other bytes (fill bytes before a
  // JPEG marker among them) for a picture.
  if (bytes.size() < sizeof kPngSignature || !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
    error = "not a PNG or JPEG picture (unknown image type)";
    return false;
  }
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    error = std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")";
    return false;
  }
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    error = tooLarge + " (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  StbPixels decoded;
  decoded.data = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (!decoded.data) {
    error = std::string("the picture does not decode (") + stbi_failure_reason() + ")";
    return false;
  }
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    error = tooLarge;  // the header read twice gave two answers; trust neither
    return false;
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const unsigned char* p = decoded.data;
  for (std::uint32_t& out : pixels) {
    out = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
    p += 4;
  }
  texture.width = width;
  texture.height = height;
  texture.pixels = std::move(pixels);
  return true;
}

std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture> texture) {
  auto sprite = std::make_shared<Sprite>();
  if (!texture) return sprite;
  sprite->name = texture->name;
  sprite->width = texture->width;
  sprite->height = texture->height;
  sprite->texture = std::move(texture);
  return sprite;
}

}  // namespace engine
