#pragma once
// Scene, object and tag names that several components agree on.
#include <string_view>

namespace rescue::names {

inline constexpr std::string_view kMainMenuScene = "MainMenu";
inline constexpr std::string_view kGameplayScene = "Env";

// The object that carries the in-game panels (Pause).
inline constexpr std::string_view kPanelsObject = "UI";

inline constexpr std::string_view kTagCheckPoint = "CheckPoint";
inline constexpr std::string_view kTagGameOver = "GameOver";
inline constexpr std::string_view kTagEnterCar = "EnterCar";
inline constexpr std::string_view kTagEnterHeli = "EnterHeli";
inline constexpr std::string_view kTagHealth = "Health_";
inline constexpr std::string_view kTagPikSword = "PikSword";
inline constexpr std::string_view kTagMenu = "Menu";

}  // namespace rescue::names
