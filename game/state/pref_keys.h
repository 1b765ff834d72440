#pragma once
// Every key of the stored settings that the game's own components read or write. Keys are exact
// texts; the composed ones put the number in decimal, without leading zeros, next to the text.
#include <string>
#include <string_view>

namespace rescue::keys {

// Progress.
inline constexpr std::string_view kTotalLevelsUnlock = "TotalLevelsUnlock";          // mode 0, 1..15
inline constexpr std::string_view kTotalLevelsUnlockMode1 = "TotalLevelsUnlockMode1";  // mode 1, 1..5
inline constexpr std::string_view kStarSuffix = "_Star_";  // after the level number; no mode in it
inline constexpr std::string_view kPrevLevel = "PrevLevel";
inline constexpr std::string_view kUnlockOneLevelMode0 = "UNLOCKONELEVEL_MODE0";
inline constexpr std::string_view kUnlockOneLevelMode1 = "UNLOCKONELEVEL_MODE1";
inline constexpr std::string_view kLevelNo = "LevelNo";
inline constexpr std::string_view kLevelCheck = "LevelCheck";

// Cash: the balance, despite the name.
inline constexpr std::string_view kTotalStars = "TotalStars";

// Vehicles, characters, guns.
inline constexpr std::string_view kAmbulancePrefix = "Ambulance";    // + vehicle index of mode 0
inline constexpr std::string_view kHelicopterPrefix = "Helicopter";  // + vehicle index of mode 1
inline constexpr std::string_view kAmbulanceTexture = "Ambulance_Texture";
inline constexpr std::string_view kHelicopterTexture = "Helicopter_Texture";
inline constexpr std::string_view kSelectedPlayer = "SelectedPlayer";
inline constexpr std::string_view kBuyPlayerPrefix = "BuyPlayer_";  // + 1..5, holds that number
inline constexpr std::string_view kBuyGunNo = "BuyGunNo";

// Rewards and gifts.
inline constexpr std::string_view kAniVideoPrefix = "AniVideo";  // + tier 1..3
inline constexpr std::string_view kOneTime = "OneTime";
inline constexpr std::string_view kPpVidsPrefix = "ppVids";  // + reward 1 or 2
inline constexpr std::string_view kFirstTime = "first_time_198452";
inline constexpr std::string_view kClaimer1 = "claimer1";

// Switches and one-time markers. The two switches are inverted: 0 (the default) means on.
inline constexpr std::string_view kIsSoundOn = "IsSoundOn";
inline constexpr std::string_view kIsMusicOn = "IsMusicOn";
inline constexpr std::string_view kRateUs = "RateUs_";
inline constexpr std::string_view kMainCutScene = "MainCutScene";
inline constexpr std::string_view kIsFirstLaunch = "IsFirstLaunch";

// Level 3 -> "3_Star_".
inline std::string StarKey(int level) { return std::to_string(level) + std::string(kStarSuffix); }
// The unlock key of a mode: mode 0 has its own, every other mode reads the mode-1 key.
inline std::string_view UnlockKey(int mode) { return mode != 0 ? kTotalLevelsUnlockMode1 : kTotalLevelsUnlock; }
inline std::string UnlockOneLevelKey(int mode) {
  return std::string(mode != 0 ? kUnlockOneLevelMode1 : kUnlockOneLevelMode0);
}
// Owned vehicle `index` of `mode`: "Ambulance0", "Helicopter2".
inline std::string VehicleKey(int mode, int index) {
  return std::string(mode != 0 ? kHelicopterPrefix : kAmbulancePrefix) + std::to_string(index);
}
inline std::string VehicleTextureKey(int mode) {
  return std::string(mode != 0 ? kHelicopterTexture : kAmbulanceTexture);
}
inline std::string BuyPlayerKey(int n) { return std::string(kBuyPlayerPrefix) + std::to_string(n); }
inline std::string AniVideoKey(int tier) { return std::string(kAniVideoPrefix) + std::to_string(tier); }
inline std::string PpVidsKey(int reward) { return std::string(kPpVidsPrefix) + std::to_string(reward); }

}  // namespace rescue::keys
