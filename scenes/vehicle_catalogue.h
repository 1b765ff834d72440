#pragma once
// The vehicles the two vehicle screens offer, in browse order, with their prices and paint. The
// first of each mode is free. A vehicle's paint is the texture that the vehicle dresser puts on
// that mode's shared vehicle material in play.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render.h"

namespace rescue::scenes {

struct VehicleOffer {
  const char* name;
  int price;
  engine::Color paint;
};

std::span<const VehicleOffer> VehicleOffers(int mode);

// One texture per vehicle of `mode`, tinted with its paint, in browse order.
std::vector<std::shared_ptr<engine::Texture>> VehicleTextures(int mode);

}  // namespace rescue::scenes
