/*
 * Turns the four ad enumerations into the words used in log lines. Each overload returns from
 * inside its switch for a named value and falls through to the decimal number for anything else,
 * so no input fails. The dispatch lines of the ads manager are built from these words, so changing
 * one changes the log text.
 */
#include "ads/kavo_ad_types.h"

namespace kavo {

namespace {
// Signed, so a negative stray value keeps its sign: -7 becomes "-7".
std::string Number(std::int32_t value) { return std::to_string(value); }
}  // namespace

// The switch has no default label, which lets a compiler warn when an enumerator is added without
// its word here.
std::string ToString(PlaceholderName value) {
  switch (value) {
    case PlaceholderName::NONE: return "NONE";
    case PlaceholderName::MainMenuPlay: return "MainMenuPlay";
    case PlaceholderName::LvlSelectNext: return "LvlSelectNext";
    case PlaceholderName::ItemSelectNext: return "ItemSelectNext";
    case PlaceholderName::GamePlayComplete: return "GamePlayComplete";
    case PlaceholderName::GamePlayFail: return "GamePlayFail";
    case PlaceholderName::SettingsBtn: return "SettingsBtn";
    case PlaceholderName::HomeBtn: return "HomeBtn";
    case PlaceholderName::RetryBtn: return "RetryBtn";
    case PlaceholderName::PauseBtn: return "PauseBtn";
    case PlaceholderName::Location1: return "Location1";
    case PlaceholderName::Location2: return "Location2";
    case PlaceholderName::Location3: return "Location3";
    case PlaceholderName::Location4: return "Location4";
    case PlaceholderName::MainMenuRewarded: return "MainMenuRewarded";
    case PlaceholderName::LvlSelectionRewarded: return "LvlSelectionRewarded";
    case PlaceholderName::ItemSelectionRewarded: return "ItemSelectionRewarded";
    case PlaceholderName::LvlRetryRewarded: return "LvlRetryRewarded";
    case PlaceholderName::RewardedLocation1: return "RewardedLocation1";
    case PlaceholderName::RewardedLocation2: return "RewardedLocation2";
    case PlaceholderName::RewardedLocation3: return "RewardedLocation3";
  }
  // The first value past the list, 20, is written as "20". The enumeration has a fixed 32-bit
  // underlying type, so holding such a number is well defined.
  return Number(static_cast<std::int32_t>(value));
}

std::string ToString(AdNetworkName value) {
  switch (value) {
    case AdNetworkName::NONE: return "NONE";
    case AdNetworkName::ADMOB: return "ADMOB";
    case AdNetworkName::PLINTH: return "PLINTH";
    case AdNetworkName::KAVOADS: return "KAVOADS";
    case AdNetworkName::APPLOVIN: return "APPLOVIN";
    case AdNetworkName::FACEBOOK: return "FACEBOOK";
    case AdNetworkName::IRONSOURCE: return "IRONSOURCE";
  }
  // IRONSOURCE is 5, so 6 is the first positive value written as a number.
  return Number(static_cast<std::int32_t>(value));
}

std::string ToString(BannerPosition value) {
  switch (value) {
    case BannerPosition::NONE: return "NONE";
    case BannerPosition::Top: return "Top";
    case BannerPosition::Bottom: return "Bottom";
    case BannerPosition::TopLeft: return "TopLeft";
    case BannerPosition::TopRight: return "TopRight";
    case BannerPosition::BottomLeft: return "BottomLeft";
    case BannerPosition::BottomRight: return "BottomRight";
    case BannerPosition::Center: return "Center";
  }
  // NONE is -1 and has its own case; -2 or 7 would end here.
  return Number(static_cast<std::int32_t>(value));
}

std::string ToString(BannerSize value) {
  switch (value) {
    case BannerSize::NONE: return "NONE";
    case BannerSize::Banner: return "Banner";
    case BannerSize::MediumRectangle: return "MediumRectangle";
    case BannerSize::IABBanner: return "IABBanner";
    case BannerSize::Leaderboard: return "Leaderboard";
    case BannerSize::SmartBanner: return "SmartBanner";
  }
  // Zero ends here and is written as "0", because the sizes start at 1.
  return Number(static_cast<std::int32_t>(value));
}

}  // namespace kavo
