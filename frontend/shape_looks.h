#pragma once
// The detailed top-down looks of the world's shapes: cars with a bonnet, windscreen and lights,
// the helicopter with its rotor over a shadow that moves off with its height, people with
// shoulders, a head and a facing mark, buildings with a roof and a cast shadow, roads with kerbs
// and dashed lane markings, and the progress ring of a timer. Every look is a few convex
// polygons in the object's own frame (x right, z forward), so it turns with its object.
#include <SDL.h>

#include <vector>

#include "engine/core/math.h"
#include "frontend/world_view.h"

namespace frontend {

// Where a shape sits on screen: its world position and yaw under the view, and its size.
struct ShapePlace {
  const WorldView& view;
  engine::Vec3 position;
  float yaw = 0;
  float width = 1, length = 1;  // along x and z

  SDL_FPoint At(float x, float z) const;  // a point of the object's frame on screen
  std::vector<SDL_FPoint> Polygon(const std::vector<engine::Vec2>& local) const;  // (x, z) pairs
};

// A convex polygon of (x, z) points of the object's frame, filled and optionally outlined.
void FillLocal(SDL_Renderer* r, const ShapePlace& at, const std::vector<engine::Vec2>& local, SDL_Color fill);
void FillAndOutline(SDL_Renderer* r, const ShapePlace& at, const std::vector<engine::Vec2>& local, SDL_Color fill,
                    SDL_Color edge);

void PaintCar(SDL_Renderer* r, const ShapePlace& at, engine::Color body, engine::Color accent);
// `seconds` turns the rotor.
void PaintHelicopter(SDL_Renderer* r, const ShapePlace& at, engine::Color body, engine::Color accent, float altitude,
                     double seconds);
void PaintWalker(SDL_Renderer* r, const ShapePlace& at, engine::Color body);
void PaintBuilding(SDL_Renderer* r, const ShapePlace& at, engine::Color body);
void PaintRoad(SDL_Renderer* r, const ShapePlace& at, engine::Color asphalt);
void PaintLane(SDL_Renderer* r, const ShapePlace& at, engine::Color paint);
// A ring around the shape filled `progress` (0..1) of the way round, clockwise from the top.
void PaintProgressRing(SDL_Renderer* r, const ShapePlace& at, float progress);

}  // namespace frontend
