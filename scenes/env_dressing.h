#pragma once
// What the menus' choices change in the gameplay scene: the vehicles of each mode share one
// material whose texture the vehicle dresser sets from the vehicle chosen on the vehicle screen,
// and the player on foot wears the colours of the character chosen in the shop.
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"

namespace rescue::scenes {

struct VehicleMaterials {
  std::shared_ptr<engine::Material> ground;  // every car of mode 0
  std::shared_ptr<engine::Material> air;     // every helicopter of mode 1
  const std::shared_ptr<engine::Material>& For(int mode) const { return mode == 0 ? ground : air; }
};

// The two shared materials (showing the first vehicle's paint until dressed) and the vehicle
// dresser "Player_Material_Handler" that dresses them on its first frame.
VehicleMaterials AddVehicleDresser(engine::Scene& scene);

// Dresses the on-foot player `player` (its ShapeRenderer) in the selected character's colours.
void AddCharacterDresser(engine::GameObject& player);

}  // namespace rescue::scenes
