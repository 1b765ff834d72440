#pragma once
// The menus' pictures, drawn here as pixels rather than loaded from files: button faces with
// rounded corners, the star, the coin and the padlock. Faces are white so that an image's colour
// tints them; the emblems carry their own colours. Each picture is made once per process and
// shared (the same size gives the same sprite).
#include <memory>

#include "engine/core/math.h"
#include "engine/ui/ui.h"

namespace rescue::scenes::art {

// A white face of `size` canvas units with corners of `radius`, and a thin darker rim.
std::shared_ptr<engine::Sprite> Face(engine::Vec2 size, float radius);
// A grey face of `size` with a padlock in its middle: a level that is not open yet.
std::shared_ptr<engine::Sprite> LockedFace(engine::Vec2 size, float radius);
// A five-pointed gold star.
std::shared_ptr<engine::Sprite> Star();
// A gold coin with a rim and a struck bar.
std::shared_ptr<engine::Sprite> Coin();
// A grey padlock: shackle, body and keyhole.
std::shared_ptr<engine::Sprite> Lock();

// The colour of the pixel at (x, y) of `sprite` (from the top left); clear outside it.
engine::Color PixelAt(const engine::Sprite& sprite, int x, int y);

}  // namespace rescue::scenes::art
