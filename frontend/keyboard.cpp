/*
 * Maps a scancode to the game's key with a plain stateless switch; both Enter keys give Return.
 */
#include "frontend/keyboard.h"

namespace frontend {

std::optional<engine::Key> KeyForScancode(SDL_Scancode scancode) {
  using engine::Key;
  switch (scancode) {
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_E: return Key::E;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    // Any other physical key gives an empty result, so a caller has to test it before using the
    // value.
    default: return std::nullopt;
  }
}

}  // namespace frontend
