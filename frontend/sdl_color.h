#pragma once
// Engine colours (floats 0..1) as SDL's 8-bit colours, and the products the painters need.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace frontend {

inline Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

inline SDL_Color ToSdl(engine::Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

inline engine::Color Multiply(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

inline engine::Color Shade(engine::Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// Perceived brightness, to pick a label colour that reads on a given fill.
inline float Luminance(engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace frontend
