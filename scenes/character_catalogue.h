#pragma once
// The five characters of the shop, in shop order: their names and the colours they wear, in the
// shop's pictures and on the player on foot in play.
#include <array>

#include "engine/core/math.h"

namespace rescue::scenes {

struct CharacterLook {
  const char* name;
  engine::Color color;
};

inline constexpr std::array<CharacterLook, 5> kCharacters{{{"MEDIC", {0.9f, 0.3f, 0.25f, 1}},
                                                            {"RANGER", {0.25f, 0.55f, 0.9f, 1}},
                                                            {"SCOUT", {0.3f, 0.75f, 0.4f, 1}},
                                                            {"CAPTAIN", {0.85f, 0.65f, 0.2f, 1}},
                                                            {"ACE", {0.6f, 0.35f, 0.8f, 1}}}};

}  // namespace rescue::scenes
