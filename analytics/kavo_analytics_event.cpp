/*
 * Turns an event value, and for some events a number, into the text sent to the analytics
 * networks. It keeps no state, so the manager and the missing-manager warning get the same name
 * for the same input.
 */
#include "analytics/kavo_analytics_event.h"

namespace kavo {

namespace {
// The sign is kept and no padding is added: 12 with "level-" and "-play" gives "level-12-play".
// Callers that want no minus sign pass an absolute value, as the int overloads of LogEvent do.
std::string Numbered(const char* prefix, std::int64_t number, const char* suffix) {
  return prefix + std::to_string(number) + suffix;
}
}  // namespace

std::string getStringFromEventType(KavoAnalyticsEvent kavoAnalyticsEvent, std::int64_t number) {
  using E = KavoAnalyticsEvent;
  // There is no default case, so compilers that check enum switches can warn when a new event has
  // no name here.
  switch (kavoAnalyticsEvent) {
    case E::GameLaunch: return "GameLaunch";
    case E::PlayBtn: return "play-btn-click";
    case E::SettingsBtn: return "settings-btn-click";
    case E::RateUsBtn: return "rateus-btn-click";
    case E::RateUsInGame: return "rateus-in-game";
    case E::RateUsYes: return "rateus-yes";
    case E::RateUsNo: return "rateus-no";
    case E::MoreGamesBtn: return "moregames-btn-click";
    case E::ExitBtn: return "exit-btn-click";
    case E::HelpBtn: return "help-ban-click";
    case E::ShopOpen: return "shop-open";
    case E::WatchVideoUnlockLvl: return "watch-video-UnlcokLVL";
    case E::WatchVideoEarnCoins: return "watch-video-EarnCoins";
    // From here to GameModeSelected the number is part of the name. The LogEvent overloads without
    // a number pass 0, so this event then goes out as "player-0-purchased".
    case E::PlayerPurchased: return Numbered("player-", number, "-purchased");
    case E::PlayerSelect: return Numbered("player-", number, "-selected");
    case E::VehiclePurchased: return Numbered("vehicle-", number, "-purchased");
    case E::VehicleSelect: return Numbered("vehicle-", number, "-selected");
    case E::WeaponPurchased: return Numbered("weapon-", number, "-purchased");
    case E::WeaponSelect: return Numbered("weapon-", number, "-selected");
    case E::ToolPurchased: return Numbered("tool-", number, "-purchased");
    case E::ToolSelect: return Numbered("tool-", number, "-selected");
    case E::ItemPurchased: return Numbered("item-", number, "-purchased");
    case E::ItemSelect: return Numbered("item-", number, "-selected");
    case E::LevelPlay: return Numbered("level-", number, "-play");
    case E::LevelFailed: return Numbered("level-", number, "-failed");
    case E::LevelComplete: return Numbered("level-", number, "-complete");
    case E::GameModeSelected: return Numbered("gamemode-", number, "-selected");
    case E::OnApplicationPause: return "OnApplicationPause";
    case E::OnApplicationResume: return "OnApplicationResume";
    case E::OnApplicationQuit: return "OnApplicationQuit";
  }
  // Reached by a value cast from an integer outside the enumeration, such as 30, since the
  // enumerators run from 0 to 29.
  return "unrecognized";
}

}  // namespace kavo
