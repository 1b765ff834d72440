#pragma once
// PNG pictures from downloaded bytes, decoded by libpng. The size is read from the header
// first, so a picture larger than the caller allows is refused before any pixel is allocated.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decodes the PNG in `bytes` into `rgba` (0xRRGGBBAA, row by row from the top left). False with
// `error` set when the bytes are no whole PNG, or "size" when a side is more than `maxSide`
// (then `width` and `height` give the announced size).
bool DecodePng(const std::vector<std::uint8_t>& bytes, int maxSide, int& width, int& height,
               std::vector<std::uint32_t>& rgba, std::string& error);

}  // namespace engine
