/*
 * Holds the two fixed vehicle tables, picks one by mode and turns it into tinted textures. Texture
 * i belongs to offer i, so reordering a table moves both.
 */
#include "scenes/vehicle_catalogue.h"

#include <string>

namespace rescue::scenes {

namespace {

constexpr VehicleOffer kGround[] = {
    {"RESCUE VAN", 0, {0.96f, 0.96f, 0.96f, 1}},
    {"PARAMEDIC", 1500, {0.9f, 0.25f, 0.22f, 1}},
    {"HIGHWAY UNIT", 3000, {1, 0.78f, 0.15f, 1}},
    {"NIGHT SHIFT", 6000, {0.25f, 0.35f, 0.7f, 1}},
};

constexpr VehicleOffer kAir[] = {
    {"AIR RESCUE", 0, {0.35f, 0.42f, 0.3f, 1}},
    {"COAST GUARD", 2500, {0.92f, 0.35f, 0.15f, 1}},
    {"SKY MEDIC", 5000, {0.92f, 0.92f, 0.95f, 1}},
};

}  // namespace

// Any mode other than 0 gives the aircraft. The span points into a static table, so it stays valid
// for the whole run.
std::span<const VehicleOffer> VehicleOffers(int mode) {
  if (mode == 0) return kGround;
  return kAir;
}

std::vector<std::shared_ptr<engine::Texture>> VehicleTextures(int mode) {
  std::vector<std::shared_ptr<engine::Texture>> out;
  for (const VehicleOffer& offer : VehicleOffers(mode)) {
    auto texture = std::make_shared<engine::Texture>();
    texture->name = std::string(offer.name);
    texture->tint = offer.paint;
    out.push_back(std::move(texture));
  }
  return out;
}

}  // namespace rescue::scenes
