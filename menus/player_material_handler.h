#pragma once
// Dresses the vehicles: puts the texture of the ground vehicle and of the helicopter chosen on the
// vehicle screens ("Ambulance_Texture", "Helicopter_Texture") on the vehicles' shared materials,
// so every renderer that uses them changes look.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/render.h"

namespace rescue {

class Player_Material_Handler : public engine::Component {
 public:
  std::shared_ptr<engine::Material> ambulance_Main_Material;
  std::vector<std::shared_ptr<engine::Texture>> ambulance_Textures;  // one per ground vehicle, in screen order
  std::shared_ptr<engine::Material> heli_Main_Material;
  std::vector<std::shared_ptr<engine::Texture>> heli_Textures;       // one per helicopter

  void Start() override;

  // An index without a texture leaves the material as it was (warning line).
  void Change_Ambulance_Texture(int index);
  void Change_Helicopter_Texture(int index);
};

}  // namespace rescue
