/*
 * Rasterises simple shapes into an enlarged buffer of float colours and averages it down to bytes.
 * Rect, Circle and Polygon each hand Fill a bounding box and a test for a point, and Text is made
 * of small Rect calls. Every shape overwrites what was there, so later calls cover earlier ones.
 * Pixels only reads the buffer, so drawing may go on after it.
 */
#include "tools/picture_gen/canvas.h"

#include <algorithm>
#include <cmath>

namespace rescue::tools {

namespace {

// Each final pixel averages kSuper squared samples, 4 here. A larger value smooths edges more, but
// memory and time grow with its square and the output bytes change.
constexpr int kSuper = 2;

// 5x7 dots per glyph, rows top to bottom.
const char* Glyph(char ch) {
  // Each string must hold exactly 35 characters, because Text reads index row * 5 + col up to 34.
  switch (ch) {
    case 'A': return " ### #   ##   #######   ##   ##   #";
    case 'B': return "#### #   ##   ##### #   ##   ##### ";
    case 'C': return " ### #   ##    #    #    #   # ### ";
    case 'D': return "#### #   ##   ##   ##   ##   ##### ";
    case 'E': return "######    #    #### #    #    #####";
    case 'F': return "######    #    #### #    #    #    ";
    case 'G': return " ### #   ##    # ####   ##   # ####";
    case 'H': return "#   ##   ##   #######   ##   ##   #";
    case 'I': return " ###   #    #    #    #    #   ### ";
    case 'K': return "#   ##  # # #  ##   # #  #  # #   #";
    case 'L': return "#    #    #    #    #    #    #####";
    case 'M': return "#   ### ### # ##   ##   ##   ##   #";
    case 'N': return "#   ###  ## # ##  ###   ##   ##   #";
    case 'O': return " ### #   ##   ##   ##   ##   # ### ";
    case 'P': return "#### #   ##   ##### #    #    #    ";
    case 'R': return "#### #   ##   ##### # #  #  # #   #";
    case 'S': return " #####    #     ###     #    ##### ";
    case 'T': return "#####  #    #    #    #    #    #  ";
    case 'U': return "#   ##   ##   ##   ##   ##   # ### ";
    case 'V': return "#   ##   ##   ##   ##   # # #   #  ";
    case 'W': return "#   ##   ##   ##   ## # ### ###   #";
    case 'Y': return "#   ##   # # #   #    #    #    #  ";
    // A character without a glyph, such as the space, draws nothing, but Text still moves on by
    // one cell.
    default: return nullptr;
  }
}

}  // namespace

// Goes from `a` at t = 0 to `b` at t = 1, without clamping: 0.2 and 1 with t = 0.35 give 0.48.
Colour Mix(Colour a, Colour b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), big_(static_cast<std::size_t>(width * kSuper) * (height * kSuper)) {}

// Colours each sample in the box whose centre passes `inside`. The template can be defined here
// because the shape methods that call it are in the same source file.
template <typename Inside>
void Canvas::Fill(float x0, float y0, float x1, float y1, Colour c, Inside inside) {
  const int W = width_ * kSuper;
  const int H = height_ * kSuper;
  // Rounding outwards keeps border samples in the scan, and `inside` then decides exactly. The
  // limits 0, W and H keep the index within big_; a box wholly outside the surface gives an empty
  // loop.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0 * kSuper)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0 * kSuper)));
  const int ix1 = std::min(W, static_cast<int>(std::ceil(x1 * kSuper)));
  const int iy1 = std::min(H, static_cast<int>(std::ceil(y1 * kSuper)));
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) {
      // Back to final pixels at the sample's centre: samples 0 and 1 lie at 0.25 and 0.75.
      const float px = (x + 0.5f) / kSuper;
      const float py = (y + 0.5f) / kSuper;
      if (inside(px, py)) big_[static_cast<std::size_t>(y) * W + x] = c;
    }
}

void Canvas::VerticalGradient(Colour top, Colour bottom) {
  const int W = width_ * kSuper;
  const int H = height_ * kSuper;
  for (int y = 0; y < H; ++y) {
    // Dividing by H - 1 gives the last row exactly `bottom`; the check avoids a division by zero
    // for a single row.
    const Colour c = Mix(top, bottom, H > 1 ? static_cast<float>(y) / (H - 1) : 0.f);
    std::fill(big_.begin() + static_cast<std::ptrdiff_t>(y) * W, big_.begin() + static_cast<std::ptrdiff_t>(y + 1) * W, c);
  }
}

void Canvas::Rect(float x, float y, float w, float h, Colour c, float radius) {
  radius = std::min({radius, w / 2, h / 2});
  Fill(x, y, x + w, y + h, c, [=](float px, float py) {
    // dx and dy measure how far the point lies beyond the box shrunk by `radius`, and are 0 inside
    // it, so the circle test only bites at corners. For a 10 x 10 box with radius 3, point (1, 1)
    // gives 4 + 4 <= 9 and is filled, while (0.5, 0.5) gives 12.5 and is not.
    const float dx = std::max({x + radius - px, 0.f, px - (x + w - radius)});
    const float dy = std::max({y + radius - py, 0.f, py - (y + h - radius)});
    return dx * dx + dy * dy <= radius * radius;
  });
}

void Canvas::Circle(float cx, float cy, float radius, Colour c) {
  Fill(cx - radius, cy - radius, cx + radius, cy + radius, c, [=](float px, float py) {
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
  });
}

void Canvas::Polygon(const std::vector<Point>& points, Colour c) {
  // Fewer than three points enclose no area, and an empty list would break points[0] and size() -
  // 1.
  if (points.size() < 3) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (const Point& p : points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  Fill(x0, y0, x1, y1, c, [&](float px, float py) {
    bool in = false;  // even-odd rule
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Point& a = points[i];
      const Point& b = points[j];
      // Flips for each edge that crosses the point's row to its right. Horizontal edges fail the
      // first comparison, so the division never sees a zero height.
      if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  });
}

float Canvas::TextWidth(std::string_view text, float scale) {
  // A character takes 5 dots plus a gap of 1, with no gap after the last: 7 characters are 41
  // dots, or 246 pixels at scale 6.
  return text.empty() ? 0.f : (static_cast<float>(text.size()) * 6.f - 1.f) * scale;
}

void Canvas::Text(std::string_view text, float cx, float y, float scale, Colour c) {
  float x = cx - TextWidth(text, scale) / 2;
  for (char ch : text) {
    if (const char* g = Glyph(ch))
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g[row * 5 + col] == '#') Rect(x + col * scale, y + row * scale, scale, scale, c);
    x += 6 * scale;
  }
}

std::vector<std::uint8_t> Canvas::Pixels() const {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_ * 3);
  const int W = width_ * kSuper;
  // Clamps before rounding, so colours outside 0 to 1 cannot wrap around in the byte.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Colour sum;
      for (int sy = 0; sy < kSuper; ++sy)
        for (int sx = 0; sx < kSuper; ++sx) {
          const Colour& s = big_[static_cast<std::size_t>(y * kSuper + sy) * W + (x * kSuper + sx)];
          sum.r += s.r, sum.g += s.g, sum.b += s.b;
        }
      // A pixel with 2 of its 4 samples white on black averages 0.5 and is stored as 128.
      const float n = kSuper * kSuper;
      std::uint8_t* p = &out[(static_cast<std::size_t>(y) * width_ + x) * 3];
      p[0] = byte(sum.r / n), p[1] = byte(sum.g / n), p[2] = byte(sum.b / n);
    }
  return out;
}

}  // namespace rescue::tools
