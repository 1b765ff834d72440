#pragma once
// The car's on-screen control canvas: hold buttons "Left" and "Right" on the Horizontal axis,
// "Gas" and "Brake" on the Vertical axis, so touch driving feeds what CarController reads.
#include <string>

#include "engine/core/game_object.h"

namespace kits {

engine::GameObject& BuildCarControls(engine::GameObject* parent = nullptr, std::string name = "rccCanvas");

}  // namespace kits
