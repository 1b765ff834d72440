#pragma once
// JPEG pictures from downloaded bytes, decoded by libjpeg-turbo, whose decoder holds up against
// damaged and hostile files. The size is read from the header first, so a picture larger than
// the caller allows is refused before any pixel is allocated.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decodes the JPEG in `bytes` into `rgba` (0xRRGGBBAA, opaque, row by row from the top left).
// False with `error` set when the bytes are no whole JPEG, or when a side is more than `maxSide`
// (then `width` and `height` still give the announced size).
bool DecodeJpeg(const std::vector<std::uint8_t>& bytes, int maxSide, int& width, int& height,
                std::vector<std::uint32_t>& rgba, std::string& error);

}  // namespace engine
