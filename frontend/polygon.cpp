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
    const SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer, &rect);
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
  std::vector<SDL_FPoint> closed = points;
  closed.push_back(points.front());
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  SDL_RenderDrawLinesF(renderer, closed.data(), static_cast<int>(closed.size()));
}

}  // namespace frontend
