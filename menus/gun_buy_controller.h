#pragma once
// The weapon choice: two weapons, free of charge; the last one chosen is stored in "BuyGunNo".
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace rescue {

class GunBuy_Controller : public engine::Component {
 public:
  engine::Ref<engine::GameObject> buyGun_1;
  engine::Ref<engine::GameObject> buyGun_2;
  engine::Ref<engine::GameObject> buyGun_3;
  engine::Ref<engine::GameObject> selectedGun_1;
  engine::Ref<engine::GameObject> selectedGun_2;
  engine::Ref<engine::GameObject> selectedGun_3;

  // Shows the stored choice as chosen.
  void Start() override;

  void BuyGUN_1();
  void BuyGUN_2();
};

}  // namespace rescue
