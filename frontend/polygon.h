#pragma once
// Filled and outlined polygons in screen pixels, for the world's shapes (which turn with their
// objects, so plain rectangles will not do).
#include <SDL.h>

#include <vector>

namespace frontend {

// Fills a convex polygon (points in order, either winding) as a triangle fan.
void FillConvex(SDL_Renderer* renderer, const std::vector<SDL_FPoint>& points, SDL_Color color);
// Draws the closed outline of any polygon.
void Outline(SDL_Renderer* renderer, const std::vector<SDL_FPoint>& points, SDL_Color color);

}  // namespace frontend
