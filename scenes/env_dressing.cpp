/*
 * Sets up the objects that repaint the vehicles and the walker according to the menus' choices.
 * For vehicles, one material per mode goes both to the dresser and back to the caller, so a
 * texture set on it later shows on every vehicle holding that pointer. For characters, each player
 * gets a dresser of its own with four one-material looks.
 */
#include "scenes/env_dressing.h"

#include <string>

#include "menus/player_material_handler.h"
#include "menus/player_materiall_handler.h"
#include "scenes/character_catalogue.h"
#include "scenes/vehicle_catalogue.h"

namespace rescue::scenes {

namespace {

// The name is taken by value and moved in; the texture pointer is shared, not cloned.
std::shared_ptr<engine::Material> SharedMaterial(std::string name, const std::shared_ptr<engine::Texture>& first) {
  auto material = std::make_shared<engine::Material>();
  material->name = std::move(name);
  material->mainTexture = first;
  return material;
}

// A list of one, because each look of the dresser is a list of materials.
std::vector<std::shared_ptr<engine::Material>> Wear(const CharacterLook& look) {
  auto material = std::make_shared<engine::Material>();
  material->name = look.name;
  material->color = look.color;
  return {material};
}

}  // namespace

VehicleMaterials AddVehicleDresser(engine::Scene& scene) {
  auto& dresser = scene.CreateObject("Player_Material_Handler").AddComponent<Player_Material_Handler>();
  dresser.ambulance_Textures = VehicleTextures(0);
  dresser.heli_Textures = VehicleTextures(1);
  // front() needs at least one texture in the list, here and for the helicopters.
  dresser.ambulance_Main_Material = SharedMaterial("ambulance_Main_Material", dresser.ambulance_Textures.front());
  dresser.heli_Main_Material = SharedMaterial("heli_Main_Material", dresser.heli_Textures.front());
  return {dresser.ambulance_Main_Material, dresser.heli_Main_Material};
}

void AddCharacterDresser(engine::GameObject& player) {
  auto& dresser = player.AddComponent<PlayerMateriallHandler>();
  // The dresser knows four characters; the fifth keeps the scene's own look.
  dresser.playerMaterial1 = Wear(kCharacters[0]);
  dresser.playerMaterial2 = Wear(kCharacters[1]);
  dresser.playerMaterial3 = Wear(kCharacters[2]);
  dresser.playerMaterial4 = Wear(kCharacters[3]);
  dresser.playerPart_1 = &player;
}

}  // namespace rescue::scenes
