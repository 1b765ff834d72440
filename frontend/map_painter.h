#pragma once
// Paints a MapView into its screen rect: the ground shapes it asks for as plain filled outlines,
// clipped to the rect, then the player's heading arrow in the middle and the target, as a dot
// inside or as a pointer on the edge when it lies beyond.
#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/render/map_view.h"
#include "frontend/canvas_space.h"

namespace frontend {

// Where a target at `offset` (screen pixels from the map's centre) is drawn on a map of half
// sizes `halfW` x `halfH` with `margin` kept free at the edge; `clamped` tells whether it was
// pulled in to the edge.
SDL_FPoint MapTargetSpot(SDL_FPoint offset, float halfW, float halfH, float margin, bool& clamped);

void PaintMap(SDL_Renderer* renderer, const engine::Engine& engine, const engine::MapView& map, const ScreenRect& rect);

}  // namespace frontend
