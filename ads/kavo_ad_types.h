#pragma once
// The words the game and the ad mediation share: named ad places, ad networks, banner positions
// and sizes. ToString gives the identifier that log lines and documents use.
#include <cstdint>
#include <string>

namespace kavo {

// One enumeration for interstitial and rewarded places alike; the mediation document decides
// which list holds a name.
enum class PlaceholderName : std::int32_t {
  NONE = -1,
  MainMenuPlay = 0,
  LvlSelectNext = 1,
  ItemSelectNext = 2,
  GamePlayComplete = 3,
  GamePlayFail = 4,
  SettingsBtn = 5,
  HomeBtn = 6,
  RetryBtn = 7,
  PauseBtn = 8,
  Location1 = 9,
  Location2 = 10,
  Location3 = 11,
  Location4 = 12,
  MainMenuRewarded = 13,
  LvlSelectionRewarded = 14,
  ItemSelectionRewarded = 15,
  LvlRetryRewarded = 16,
  RewardedLocation1 = 17,
  RewardedLocation2 = 18,
  RewardedLocation3 = 19,
};

// APPLOVIN and FACEBOOK can be named in a document but have no adapter.
enum class AdNetworkName : std::int32_t {
  NONE = -1,
  ADMOB = 0,
  PLINTH = 1,
  KAVOADS = 2,
  APPLOVIN = 3,
  FACEBOOK = 4,
  IRONSOURCE = 5,
};

enum class BannerPosition : std::int32_t {
  NONE = -1,
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};

// There is no value 0.
enum class BannerSize : std::int32_t {
  NONE = -1,
  Banner = 1,
  MediumRectangle = 2,
  IABBanner = 3,
  Leaderboard = 4,
  SmartBanner = 5,
};

// The identifier of the value; a value outside the enumeration is written as its number.
std::string ToString(PlaceholderName value);
std::string ToString(AdNetworkName value);
std::string ToString(BannerPosition value);
std::string ToString(BannerSize value);

}  // namespace kavo
