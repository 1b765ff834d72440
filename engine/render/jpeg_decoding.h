#pragma once
// JPEG pictures from downloaded bytes, decoded by libjpeg-turbo, whose decoder holds up against
// damaged and hostile files. The size is read from the header first, so a picture larger than
// the caller allows is refused before any pixel is allocated; a file of more scans than the
// limits allow, or one that takes more CPU time, is refused while it is read (decode_limits.h).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/decode_limits.h"

namespace engine {

// Decodes the JPEG in `bytes` into `rgba` (0xRRGGBBAA, opaque, row by row from the top left).
// False with `error` set when the bytes are no whole JPEG or go past `limits`; "size" when a side
// is more than limits.maxSide (then `width` and `height` still give the announced size).
// Safe on any thread: nothing is shared between calls.
bool DecodeJpeg(const std::vector<std::uint8_t>& bytes, const DecodeLimits& limits, int& width, int& height,
                std::vector<std::uint32_t>& rgba, std::string& error);

}  // namespace engine
