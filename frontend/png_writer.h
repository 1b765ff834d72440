#pragma once
// Writes 8-bit RGBA pictures as PNG files without a compression library: the image data goes in
// stored (uncompressed) deflate blocks, which every PNG reader accepts. For screenshots, where
// size matters less than having no extra dependency.
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// `rgba` holds width * height * 4 bytes, rows from the top. False (and a log line) on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace frontend
