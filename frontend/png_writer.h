#pragma once
// Writes 8-bit RGBA pictures as PNG files without a compression library: the image data goes in
// stored (uncompressed) deflate blocks, which every PNG reader accepts. For screenshots, where
// size matters less than having no extra dependency.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/file_write.h"

namespace frontend {

// `rgba` holds width * height * 4 bytes, rows from the top. On failure a log line says why, and
// so does the result.
FileWrite WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace frontend
