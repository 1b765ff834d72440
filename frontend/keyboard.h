#pragma once
// The keys the game reads, from the physical keys of a PC keyboard (by position, so WASD stays
// under the left hand on any layout).
#include <SDL.h>

#include <optional>

#include "engine/input/input.h"

namespace frontend {

std::optional<engine::Key> KeyForScancode(SDL_Scancode scancode);

}  // namespace frontend
