#pragma once
// The engine's current frame as a picture without any display: the window's own painters (world,
// UI canvases, OnGUI labels) draw with SDL's software renderer into memory. Headless runs save
// their end state with it (--screenshot), and tests read its pixels.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "frontend/file_write.h"

namespace frontend {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // row by row from the top left, 4 bytes a pixel, opaque

  // The pixel at (x, y) as 0xRRGGBB; 0 outside the picture.
  std::uint32_t RgbAt(int x, int y) const;
};

// Paints frame after frame into one picture in memory, keeping its text and picture caches
// between frames (a benchmark, or a run that saves several pictures).
class HeadlessPainter {
 public:
  // Without `cityLayer` the still ground is painted shape by shape every frame (for comparison).
  HeadlessPainter(int width, int height, bool cityLayer = true);
  ~HeadlessPainter();
  HeadlessPainter(const HeadlessPainter&) = delete;
  HeadlessPainter& operator=(const HeadlessPainter&) = delete;

  bool ok() const;  // false (after a log line) when SDL could not make the software renderer
  // Paints the engine's frame as it stands; false when not ok.
  bool Paint(engine::Engine& engine);
  // The last painted frame.
  Picture Read() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One frame as a picture. Null (with a log line) when SDL cannot make the software renderer.
std::optional<Picture> PaintHeadless(engine::Engine& engine, int width = 1280, int height = 720);
// PNG when the name ends in ".png", BMP otherwise. On failure a log line says why, and so does
// the result.
FileWrite SavePicture(const Picture& picture, const std::string& pngOrBmpPath);

}  // namespace frontend
