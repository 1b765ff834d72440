#pragma once
// A frame's UI as a list of fills and copies in painting order, and its painting with what a
// later opaque piece hides left out: a screen under another screen, or the part of a panel
// under a picture, costs nothing. The software renderer spends its time on every pixel it
// blends, so a pixel painted over later is a pixel not to paint at all. Plain geometry on whole
// pixels; what shows is exactly what painting every piece in order shows.
#include <SDL.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/map_view.h"
#include "frontend/canvas_space.h"

namespace frontend {

struct UiDraw {
  enum class Kind { Fill, Copy, Map };
  Kind kind = Kind::Fill;
  SDL_Rect rect{};                 // where it lands, in whole pixels as the renderer takes it
  SDL_Color color{};               // Fill: its colour; Copy: the colour and alpha modulation to set
  SDL_Texture* texture = nullptr;  // Copy: copied whole into rect
  bool exact = false;              // Copy: the texture has rect's size, so a part can be copied alone
  SDL_Point source{0, 0};          // Copy, exact: where rect's top left lies in the texture
  // Parts of rect (in the same pixels) that nothing under them shows through; a copy paints
  // them without blending. Empty rects where there are none.
  std::array<SDL_Rect, 2> cores{};
  const engine::MapView* map = nullptr;  // Map: the map painted into `area`
  ScreenRect area{};
};

// The rect a float rect lands on, as SDL's renderer rounds it (towards zero).
SDL_Rect WholePixels(const ScreenRect& r);

// The parts of `r` inside `bounds` that none of `covers` covers, as rects that do not overlap.
// Stops cutting (keeping more than is needed, never less) once the parts grow past a few dozen.
// With `wholeRows` a part is only cut by a cover that spans its width, so every part keeps
// whole rows of it.
std::vector<SDL_Rect> Uncovered(const SDL_Rect& r, const std::vector<SDL_Rect>& covers, const SDL_Rect& bounds,
                                bool wholeRows = false);

// The smallest rect holding every pixel of `screen` that no opaque draw covers: what painting
// under the UI (the world) needs to reach. None when the UI hides it all.
std::optional<SDL_Rect> ShowsThrough(const std::vector<UiDraw>& draws, const SDL_Rect& screen);

// Runs `paintWorld` clipped to what `draws` lets show of `screen` (a pixel of the window, when
// nothing shows), then takes the clip away. The world still steps its own bookkeeping (the city
// layer, the place names) as when it is seen.
void PaintWorldUnder(SDL_Renderer* renderer, const std::vector<UiDraw>& draws, const SDL_Rect& screen,
                     const std::function<void()>& paintWorld);

// Paints `draws` in order onto `screen`, each only where no later opaque draw covers it. Leaves
// the renderer's blend mode at blending.
void PaintDraws(SDL_Renderer* renderer, const std::vector<UiDraw>& draws, const SDL_Rect& screen);

}  // namespace frontend
