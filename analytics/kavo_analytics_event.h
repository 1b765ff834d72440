#pragma once
// The analytics event vocabulary and the names sent for it. The values keep their order; only
// the sent names ever leave the program.
#include <cstdint>
#include <string>

namespace kavo {

enum class KavoAnalyticsEvent : std::int32_t {
  GameLaunch,
  PlayBtn,
  SettingsBtn,
  RateUsBtn,
  RateUsInGame,
  RateUsYes,
  RateUsNo,
  MoreGamesBtn,
  ExitBtn,
  HelpBtn,
  ShopOpen,
  WatchVideoUnlockLvl,
  WatchVideoEarnCoins,
  PlayerPurchased,
  PlayerSelect,
  VehiclePurchased,
  VehicleSelect,
  WeaponPurchased,
  WeaponSelect,
  ToolPurchased,
  ToolSelect,
  ItemPurchased,
  ItemSelect,
  LevelPlay,
  LevelFailed,
  LevelComplete,
  GameModeSelected,
  OnApplicationPause,
  OnApplicationResume,
  OnApplicationQuit,
};

// The sent name: fixed for events without a number ("rateus-no", the number ignored), prefix +
// the number in decimal, as given (so -5 gives "level--5-play"), + suffix for the others;
// "unrecognized" for a value outside the enumeration. The number is 64-bit so that the absolute
// value of every int can be named.
std::string getStringFromEventType(KavoAnalyticsEvent kavoAnalyticsEvent, std::int64_t number);

}  // namespace kavo
