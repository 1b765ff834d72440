#pragma once
// Writes 8-bit RGBA pictures as PNG files, compressed by libpng (zlib's default level, libpng's
// adaptive row filters): a 1280 x 720 screenshot of the game takes about 50 KB, not the 3.7 MB
// of its raw pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/file_write.h"

namespace frontend {

// `rgba` holds width * height * 4 bytes, rows from the top. The file is encoded in memory first
// and then written whole, so a failed write leaves no half picture behind a good name. On failure
// a log line says why, and so does the result.
FileWrite WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace frontend
