#pragma once
// Paints the world as the main camera sees it from above: the camera's background, then every
// enabled ShapeRenderer on an active object by `order` (ties in hierarchy order), each turned by
// its object's world yaw and labelled with its `label`. Without a camera the window stays black.
// Given a CityLayer, the still ground and buildings come from it instead of being painted anew.
// Their names are not in the layer: they are placed every frame clear of the camera's HUD.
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
  // Where the last Paint put the place names (the names of the ground and the buildings), in
  // window pixels.
  const std::vector<SDL_FRect>& placeNames() const { return placeNames_; }

 private:
  // Fills what the clip rect lets show with the background (the whole target without one).
  void ClearSeen(SDL_Color background);
  struct Labelled {
    const engine::ShapeRenderer* shape;
    SDL_FPoint centre;
    float width, length;
  };
  using Shapes = std::vector<const engine::ShapeRenderer*>;
  // Paints `shapes` (sorted by order) over what is there, or first clears to `background` (or to
  // a first plain ground that covers the view) when `clear` is set; with their names when `named`.
  void PaintShapes(const Shapes& shapes, const WorldView& view, int width, int height, int labelPixels, bool clear,
                   SDL_Color background, bool named);
  void PaintLabel(const Labelled& l, const WorldView& view, int labelPixels);
  // Names the ground and the buildings over their painted shapes, each clear of `covers` (the
  // HUD over the view): slid along its block's long side to the nearest clear spot (one whole
  // in the window first), else left out for the frame.
  void PaintPlaceNames(const Shapes& ground, const WorldView& view, int width, int height, int labelPixels,
                       const std::vector<SDL_FRect>& covers);

  SDL_Renderer* renderer_;
  TextCache& texts_;
  CityLayer* city_;
  std::vector<SDL_FRect> placeNames_;
};

}  // namespace frontend
