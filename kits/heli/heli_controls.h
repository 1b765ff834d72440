#pragma once
// The helicopter's on-screen control canvas: hold buttons "Forward" and "Back" on the Vertical
// axis, "TurnLeft" and "TurnRight" on the Horizontal axis. Showing it is what lets the
// helicopter fly (HeliController::controlCanvas).
#include <string>

#include "engine/core/game_object.h"

namespace kits {

engine::GameObject& BuildHeliControls(engine::GameObject* parent = nullptr, std::string name = "heliCanvas");

}  // namespace kits
