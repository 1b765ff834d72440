/*
 * Puts the stored choice of vehicle texture on each vehicle's material. Start reads both settings
 * and passes them to the Change_ methods, which can also be called directly with a new index; both
 * end in Dress, which does all the checking. The Change_ methods do not store the index.
 */
#include "menus/player_material_handler.h"

#include <string>

#include "engine/app/log.h"
#include "engine/settings/prefs.h"
#include "game/state/pref_keys.h"

namespace rescue {

namespace {

// The material's main texture becomes textures[index]; an index without a texture, or no
// material, leaves the look as it was.
void Dress(engine::Material* material, const std::vector<std::shared_ptr<engine::Texture>>& textures, int index,
           const char* materialField, const char* texturesField) {
  if (!material) {
    engine::Log::Warning(std::string("Player_Material_Handler: ") + materialField + " is not set; skipped");
    return;
  }
  // The range is tested before the element is read, so the order matters. With three textures, 0
  // to 2 are accepted and 3 is refused; an empty slot within the range is refused as well.
  if (index < 0 || index >= static_cast<int>(textures.size()) || !textures[static_cast<std::size_t>(index)]) {
    engine::Log::Warning(std::string("Player_Material_Handler: ") + texturesField + " has no texture " +
                         std::to_string(index) + " (it holds " + std::to_string(textures.size()) +
                         "); the look stays as it was");
    return;
  }
  material->mainTexture = textures[static_cast<std::size_t>(index)];
}

}  // namespace

void Player_Material_Handler::Start() {
  // A setting that was never stored reads as 0, the first texture.
  Change_Ambulance_Texture(engine::Prefs::GetInt(keys::kAmbulanceTexture, 0));
  Change_Helicopter_Texture(engine::Prefs::GetInt(keys::kHelicopterTexture, 0));
}

void Player_Material_Handler::Change_Ambulance_Texture(int index) {
  Dress(ambulance_Main_Material.get(), ambulance_Textures, index, "ambulance_Main_Material", "ambulance_Textures");
}

void Player_Material_Handler::Change_Helicopter_Texture(int index) {
  Dress(heli_Main_Material.get(), heli_Textures, index, "heli_Main_Material", "heli_Textures");
}

}  // namespace rescue
