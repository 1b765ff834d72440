#pragma once
// Turns downloaded picture files (PNG or JPEG bytes) into textures the window can draw, and a
// texture into a sprite for the panel toolkit. Decoding is bounded (kPictureLimits): a picture
// wider or taller than kMaxPictureSide, a JPEG of more scans or a picture of more CPU time than
// the limits allow, or bytes that are not a whole PNG or JPEG, leave the texture as it was and
// say why. JPEG goes to libjpeg-turbo (jpeg_decoding.h), PNG to libpng (png_decoding.h), two
// decoders that hold up against damaged files. Pixels come out as 0xRRGGBBAA, row by row from
// the top left (render.h). LoadImage keeps no state of its own: any thread may call it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/decode_limits.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace engine {

inline constexpr int kMaxPictureSide = 2048;
// The game's picture rules: 2048 x 2048 at most, a hundred JPEG scans, a second of CPU time.
inline constexpr DecodeLimits kPictureLimits{kMaxPictureSide, 100, 1.0};

// The size a refused picture announced, when it was refused for being too large.
struct AnnouncedSize {
  long long width = 0, height = 0;
};

// Decodes `bytes` into `texture`, which takes the picture's size whatever it had before.
// False (and `error` set, the texture untouched) when the bytes are not a picture it can use;
// a picture refused for its size also fills `tooLarge` when one is given. A refused picture's
// `error` is the reason a log line gives, e.g. "the picture does not decode (more than 100 scans)".
bool LoadImage(Texture& texture, const std::vector<std::uint8_t>& bytes, std::string& error,
               AnnouncedSize* tooLarge = nullptr, const DecodeLimits& limits = kPictureLimits);

// A sprite showing the whole of `texture` (shared, not copied), named after it.
std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture> texture);

}  // namespace engine
