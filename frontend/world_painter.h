#pragma once
// Paints the world as the main camera sees it from above: the camera's background, then every
// enabled ShapeRenderer on an active object by `order` (ties in hierarchy order), each turned by
// its object's world yaw and labelled with its `label`. Without a camera the window stays black.
// Given a CityLayer, the still ground and buildings come from it instead of being painted anew.
#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/render/render.h"
#include <vector>

#include "frontend/city_layer.h"
#include "frontend/text_cache.h"
#include "frontend/world_view.h"

namespace frontend {

class WorldPainter {
 public:
  WorldPainter(SDL_Renderer* renderer, TextCache& texts, CityLayer* city = nullptr)
      : renderer_(renderer), texts_(texts), city_(city) {}
  void Paint(const engine::Engine& engine, int width, int height);

 private:
  struct Labelled {
    const engine::ShapeRenderer* shape;
    SDL_FPoint centre;
    float width, length;
  };
  using Shapes = std::vector<const engine::ShapeRenderer*>;
  // Paints `shapes` (sorted by order) over what is there, or first clears to `background` (or to
  // a first plain ground that covers the view) when `clear` is set.
  void PaintShapes(const Shapes& shapes, const WorldView& view, int width, int height, int labelPixels, bool clear,
                   SDL_Color background);
  void PaintLabel(const Labelled& l, const WorldView& view, int labelPixels);

  SDL_Renderer* renderer_;
  TextCache& texts_;
  CityLayer* city_;
};

}  // namespace frontend
