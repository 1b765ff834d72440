#pragma once
// Paints the world as the main camera sees it from above: the camera's background, then every
// enabled ShapeRenderer on an active object by `order` (ties in hierarchy order), each turned by
// its object's world yaw and labelled with its `label`. Without a camera the window stays black.
#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/render/render.h"
#include "frontend/text_cache.h"
#include "frontend/world_view.h"

namespace frontend {

class WorldPainter {
 public:
  WorldPainter(SDL_Renderer* renderer, TextCache& texts) : renderer_(renderer), texts_(texts) {}
  void Paint(const engine::Engine& engine, int width, int height);

 private:
  struct Labelled {
    const engine::ShapeRenderer* shape;
    SDL_FPoint centre;
    float width, length;
  };
  void PaintLabel(const Labelled& l, const WorldView& view, int labelPixels);

  SDL_Renderer* renderer_;
  TextCache& texts_;
};

}  // namespace frontend
