#pragma once
// PNG pictures from downloaded bytes, decoded by libpng's push reader. The size is read from the
// header first, so a picture larger than the caller allows is refused before any pixel is
// allocated. The compressed data is inflated only as far as the rows the header promises: data
// that goes on past the last row is refused at its first byte rather than inflated, and so is a
// file that takes more CPU time than the limits allow (decode_limits.h). Ancillary chunks are
// skipped unread, except the transparency the pixels need.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/decode_limits.h"

namespace engine {

// Decodes the PNG in `bytes` into `rgba` (0xRRGGBBAA, row by row from the top left). False with
// `error` set when the bytes are no whole PNG or go past `limits`, or "size" when a side is more
// than limits.maxSide (then `width` and `height` give the announced size).
// Safe on any thread: nothing is shared between calls.
bool DecodePng(const std::vector<std::uint8_t>& bytes, const DecodeLimits& limits, int& width, int& height,
               std::vector<std::uint32_t>& rgba, std::string& error);

}  // namespace engine
