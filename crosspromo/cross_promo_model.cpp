/*
 * Turns a screen's name into its ScreeName by exact comparison, so "mainmenu" gives nullopt
 * because case counts.
 */
#include "crosspromo/cross_promo_model.h"

namespace kavo {

std::optional<ScreeName> ParseScreeName(std::string_view text) {
  if (text == "MainMenu") return ScreeName::MainMenu;
  if (text == "Loading") return ScreeName::Loading;
  if (text == "GamePlay") return ScreeName::GamePlay;
  if (text == "ItemSelection") return ScreeName::ItemSelection;
  return std::nullopt;
}

}  // namespace kavo
