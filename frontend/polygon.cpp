#include "frontend/polygon.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

bool Same(float a, float b) { return std::fabs(a - b) < 0.01f; }

// Four corners in order whose edges run along the screen's axes: most of the city (roads, blocks,
// roofs, markings) under a camera facing north.
bool AxisAligned(const std::vector<SDL_FPoint>& p) {
  if (p.size() != 4) return false;
  const bool verticalFirst = Same(p[0].x, p[1].x) && Same(p[1].y, p[2].y) && Same(p[2].x, p[3].x) && Same(p[3].y, p[0].y);
  const bool horizontalFirst = Same(p[0].y, p[1].y) && Same(p[1].x, p[2].x) && Same(p[2].y, p[3].y) && Same(p[3].x, p[0].x);
  return verticalFirst || horizontalFirst;
}

}  // namespace

void FillConvex(SDL_Renderer* renderer, const std::vector<SDL_FPoint>& points, SDL_Color color) {
  if (points.size() < 3 || color.a == 0) return;
  if (AxisAligned(points)) {
    // A plain rectangle fill is many times cheaper than triangles, above all in software.
    const float x0 = std::min({points[0].x, points[1].x, points[2].x, points[3].x});
    const float x1 = std::max({points[0].x, points[1].x, points[2].x, points[3].x});
    const float y0 = std::min({points[0].y, points[1].y, points[2].y, points[3].y});
    const float y1 = std::max({points[0].y, points[1].y, points[2].y, points[3].y});
    // Whole pixels from the top left corner down and to the right, the same wherever the
    // rectangle lies (a corner off the window's top or left edge included), so a picture moved by
    // whole pixels is the same picture.
    const SDL_Rect rect{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                        std::max(static_cast<int>(x1 - x0), 1), std::max(static_cast<int>(y1 - y0), 1)};
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer, &rect);
    SDL_SetRenderDrawBlendMode(renderer, mode);
    return;
  }
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(points.size());
  for (const SDL_FPoint& p : points) vertices.push_back({p, color, {0, 0}});
  std::vector<int> indices;
  indices.reserve((points.size() - 2) * 3);
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
    indices.push_back(0);
    indices.push_back(i);
    indices.push_back(i + 1);
  }
  SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void Outline(SDL_Renderer* renderer, const std::vector<SDL_FPoint>& points, SDL_Color color) {
  if (points.size() < 2 || color.a == 0) return;
  // On whole pixels, rounded down also left of and above the window.
  std::vector<SDL_Point> closed;
  closed.reserve(points.size() + 1);
  for (const SDL_FPoint& p : points) closed.push_back({static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))});
  closed.push_back(closed.front());
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  SDL_RenderDrawLines(renderer, closed.data(), static_cast<int>(closed.size()));
}

}  // namespace frontend
