#pragma once
// A small RGB drawing surface for the demo promotion pictures: gradients, rectangles with round
// corners, circles, polygons and a 5x7 block font, drawn at twice the size and averaged down so
// that edges are smooth. Everything is deterministic: the same calls give the same bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rescue::tools {

struct Colour {
  float r = 0, g = 0, b = 0;
};
Colour Mix(Colour a, Colour b, float t);

struct Point {
  float x = 0, y = 0;
};

class Canvas {
 public:
  // width x height final pixels; coordinates of the drawing calls are in final pixels.
  Canvas(int width, int height);

  void VerticalGradient(Colour top, Colour bottom);
  void Rect(float x, float y, float w, float h, Colour c, float radius = 0);
  void Circle(float cx, float cy, float radius, Colour c);
  void Polygon(const std::vector<Point>& points, Colour c);
  // Capital letters, digits and spaces; `scale` pixels per font dot. Centred on cx.
  void Text(std::string_view text, float cx, float y, float scale, Colour c);
  static float TextWidth(std::string_view text, float scale);

  // 8-bit RGB rows, top to bottom, at the final size.
  std::vector<std::uint8_t> Pixels() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  template <typename Inside>
  void Fill(float x0, float y0, float x1, float y1, Colour c, Inside inside);

  int width_;
  int height_;
  std::vector<Colour> big_;  // 2x in each direction
};

}  // namespace rescue::tools
