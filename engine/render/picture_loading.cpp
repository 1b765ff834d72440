/*
 * Tells a picture's format from its first bytes rather than from a name or type, has the matching
 * decoder fill local buffers, and moves them into the texture only on success. Each refusal
 * returns earlier with a reason in `error`. The resulting texture can then be wrapped in a sprite
 * that shares it.
 */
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
  // The size is tested first, since std::equal would read past the end of a shorter file.
  return bytes.size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin());
}

bool IsJpeg(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;  // the start-of-image marker
}

}  // namespace

bool LoadImage(Texture& texture, const std::vector<std::uint8_t>& bytes, std::string& error, AnnouncedSize* tooLargeSize,
               const DecodeLimits& limits) {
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
  const std::string tooLarge = "the picture is more than " + std::to_string(limits.maxSide) + "x" + std::to_string(limits.maxSide);
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::string why;
  // Both decoders read the size from the header first, so an oversized picture is never allocated.
  const bool decoded = png ? DecodePng(bytes, limits, width, height, pixels, why) : DecodeJpeg(bytes, limits, width, height, pixels, why);
  if (!decoded) {
    // The decoders return the bare word "size" as a marker; here it becomes the full reason. With
    // a limit of 2048, a 3000 x 100 picture gives "the picture is more than 2048x2048 (3000x100)".
    error = why == "size" ? tooLarge + " (" + std::to_string(width) + "x" + std::to_string(height) + ")"
                          : "the picture does not decode (" + why + ")";
    if (why == "size" && tooLargeSize) *tooLargeSize = {width, height};
    return false;
  }
  // The source size stays as the file had it when ScaleDownToFit later lowers width and height.
  texture.width = texture.sourceWidth = width;
  texture.height = texture.sourceHeight = height;
  texture.pixels = std::move(pixels);
  return true;
}

// A null texture gives a blank sprite, not a null pointer.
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
