#pragma once
// Dresses the character: puts the material of the selected character ("SelectedPlayer" 0 to 3)
// on the renderer of one part of the character model. Any other selection leaves it as it was.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/render.h"

namespace rescue {

class PlayerMateriallHandler : public engine::Component {
 public:
  // Only element 0 of each is used.
  std::vector<std::shared_ptr<engine::Material>> playerMaterial1;
  std::vector<std::shared_ptr<engine::Material>> playerMaterial2;
  std::vector<std::shared_ptr<engine::Material>> playerMaterial3;
  std::vector<std::shared_ptr<engine::Material>> playerMaterial4;
  engine::Ref<engine::GameObject> playerPart_1;  // its ShapeRenderer gets the material

  void Start() override;
};

}  // namespace rescue
