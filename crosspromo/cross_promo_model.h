#pragma once
// The cross promotion's records: one promoted app as loaded from the maker's server, the screens
// the icon panel can be placed on, and the panel's placement for one screen (set with the scene).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/ui.h"

namespace kavo {

// One promoted app: the store page to open, its package identifier, and its loaded picture
// (the icon, or the interstitial picture).
struct AppDetails {
  std::string url;
  std::string packageName;
  std::shared_ptr<engine::Sprite> icon;
};

enum class ScreeName : int { MainMenu = 0, Loading = 1, GamePlay = 2, ItemSelection = 3 };
inline constexpr int kScreenCount = 4;

// "MainMenu", "Loading", "GamePlay", "ItemSelection"; nullopt for any other text.
std::optional<ScreeName> ParseScreeName(std::string_view text);

enum class StatusOfCrossButtonShow : int { NO = 0, YES = 1 };

// Where the icon panel sits on one screen, and whether its hide button shows there.
struct CrossPromoModel {
  ScreeName _screenName = ScreeName::MainMenu;
  StatusOfCrossButtonShow hideButtonShowstatus = StatusOfCrossButtonShow::NO;
  engine::Vec3 iconPosition{};  // x, y: the panel's anchored position; z unused
  engine::Vec2 iconSize{100, 100};
};

}  // namespace kavo
