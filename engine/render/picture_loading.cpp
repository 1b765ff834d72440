#include "engine/render/picture_loading.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "engine/render/jpeg_decoding.h"
#include "engine/render/png_decoding.h"

namespace engine {

namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin());
}

bool IsJpeg(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;  // the start-of-image marker
}

// The size a PNG's header announces, read before the decoder, which looks at it only once it has
// read every chunk up to the pixels: a bare header announcing a huge picture is refused for its
// size, not for its missing pixels.
bool PngHeaderSize(const std::vector<std::uint8_t>& bytes, long long& width, long long& height) {
  if (bytes.size() < 24 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return false;
  auto be32 = [&](std::size_t at) {
    return (static_cast<long long>(bytes[at]) << 24) | (static_cast<long long>(bytes[at + 1]) << 16) |
           (static_cast<long long>(bytes[at + 2]) << 8) | static_cast<long long>(bytes[at + 3]);
  };
  width = be32(16);
  height = be32(20);
  return true;
}

}  // namespace

bool LoadImage(Texture& texture, const std::vector<std::uint8_t>& bytes, std::string& error, AnnouncedSize* tooLargeSize) {
  if (bytes.empty()) {
    error = "the picture is empty";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "the picture file is too large";
    return false;
  }
  const bool png = IsPng(bytes);
  if (!png && !IsJpeg(bytes)) {
    error = "not a PNG or JPEG picture (unknown image type)";
    return false;
  }
  const std::string tooLarge = "the picture is more than " + std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide);
  if (long long w = 0, h = 0; png && PngHeaderSize(bytes, w, h) && (w > kMaxPictureSide || h > kMaxPictureSide)) {
    error = tooLarge + " (" + std::to_string(w) + "x" + std::to_string(h) + ")";
    if (tooLargeSize) *tooLargeSize = {w, h};
    return false;
  }
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::string why;
  // Both decoders read the size from the header first, so an oversized picture is never allocated.
  const bool decoded = png ? DecodePng(bytes, kMaxPictureSide, width, height, pixels, why)
                           : DecodeJpeg(bytes, kMaxPictureSide, width, height, pixels, why);
  if (!decoded) {
    error = why == "size" ? tooLarge + " (" + std::to_string(width) + "x" + std::to_string(height) + ")"
                          : "the picture does not decode (" + why + ")";
    if (why == "size" && tooLargeSize) *tooLargeSize = {width, height};
    return false;
  }
  texture.width = texture.sourceWidth = width;
  texture.height = texture.sourceHeight = height;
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
