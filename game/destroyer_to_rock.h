#pragma once
// Gives its object a life of ten seconds of game time, counted from the object's creation: on the
// stone recipe it keeps the rolling stones from piling up.
#include "engine/core/component.h"

namespace rescue {

class DestroyerToRock : public engine::Component {
 public:
  static constexpr double kLifeSeconds = 10;

  void Awake() override;
  void Start() override;

 private:
  double bornAt_ = 0;
};

}  // namespace rescue
