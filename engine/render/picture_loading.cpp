#include "engine/render/picture_loading.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include <stb/stb_image.h>

namespace engine {

namespace {

struct StbPixels {
  unsigned char* data = nullptr;
  ~StbPixels() {
    if (data) stbi_image_free(data);
  }
};

// The decoder fills a Huffman table of at most 256 codes without checking how many a table
// declares, so a JPEG whose table declares more would write past it. Every place that the
// decoder could take for a table definition (the bytes FF C4, fill bytes or not) is read as it
// would read it; any table declaring more than 256 codes refuses the file.
bool HuffmanTablesFit(const std::vector<std::uint8_t>& bytes) {
  const std::size_t size = bytes.size();
  auto at = [&](std::size_t i) -> unsigned { return i < size ? bytes[i] : 0u; };  // the decoder reads 0 past the end
  for (std::size_t i = 0; i + 1 < size; ++i) {
    if (bytes[i] != 0xFF || bytes[i + 1] != 0xC4) continue;
    std::size_t cursor = i + 2;
    long left = static_cast<long>((at(cursor) << 8) | at(cursor + 1)) - 2;
    cursor += 2;
    while (left > 0 && cursor < size) {
      ++cursor;  // table class and number
      unsigned codes = 0;
      for (int k = 0; k < 16; ++k) codes += at(cursor++);
      if (codes > 256) return false;
      cursor += codes;
      left -= 17 + static_cast<long>(codes);
    }
  }
  return true;
}

// The size a PNG's header announces, read before the decoder: it refuses a picture whose
// pixels would pass a gigabyte with no word of its size, and that refusal should say why.
bool PngHeaderSize(const std::vector<std::uint8_t>& bytes, long long& width, long long& height) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) return false;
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
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8 && !HuffmanTablesFit(bytes)) {
    error = "not a PNG or JPEG picture (a JPEG table declares more than 256 codes)";
    return false;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // The size is read from the header first, so an oversized picture is never allocated.
  const std::string tooLarge = "the picture is more than " + std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide);
  if (long long w = 0, h = 0; PngHeaderSize(bytes, w, h) && (w > kMaxPictureSide || h > kMaxPictureSide)) {
    error = tooLarge + " (" + std::to_string(w) + "x" + std::to_string(h) + ")";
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
