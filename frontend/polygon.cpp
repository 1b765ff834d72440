#include "frontend/polygon.h"

namespace frontend {

void FillConvex(SDL_Renderer* renderer, const std::vector<SDL_FPoint>& points, SDL_Color color) {
  if (points.size() < 3 || color.a == 0) return;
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
