#pragma once
// The engine's current frame as a picture without any display: the window's own painters (world,
// UI canvases, OnGUI labels) draw with SDL's software renderer into memory. Headless runs save
// their end state with it (--screenshot), and tests read its pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace frontend {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // row by row from the top left, 4 bytes a pixel, opaque

  // The pixel at (x, y) as 0xRRGGBB; 0 outside the picture.
  std::uint32_t RgbAt(int x, int y) const;
};

// Null (with a log line) when SDL cannot make the software renderer.
std::optional<Picture> PaintHeadless(engine::Engine& engine, int width = 1280, int height = 720);
// PNG when the name ends in ".png", BMP otherwise; false (with a log line) on failure.
bool SavePicture(const Picture& picture, const std::string& pngOrBmpPath);

}  // namespace frontend
