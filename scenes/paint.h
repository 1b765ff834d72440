#pragma once
// How the scenes give their objects a look: a shape renderer with a size, colour, drawing order
// and an optional label, on an object or on a new child placed in the world.
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/render.h"

namespace rescue::scenes {

engine::ShapeRenderer& Paint(engine::GameObject& o, engine::Shape shape, engine::Vec2 size, engine::Color color,
                             int order, std::string label = {});

// A new child of `parent` at world position `at`, painted.
engine::GameObject& PaintedChild(engine::GameObject& parent, std::string name, engine::Vec3 at, engine::Shape shape,
                                 engine::Vec2 size, engine::Color color, int order, std::string label = {});

}  // namespace rescue::scenes
