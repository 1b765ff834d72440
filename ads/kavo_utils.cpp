/*
 * Turns document texts into enumerators by searching constant tables, and turns banner settings
 * into AdMob's through switches. The text conversions for networks, placeholders and positions
 * share Lookup and differ in their table and fallback value. An unknown text is not reported as an
 * error: it comes back as the fallback, so a caller that cares has to look for NONE. No state is
 * kept, so calls may come in any order.
 */
#include "ads/kavo_utils.h"

#include <array>
#include <utility>

#include "ads/kavo_constants.h"

namespace kavo {

namespace {

using K = KavoConstants;

// The length is written out by hand. An extra row without raising it fails to compile, but a
// length larger than the rows leaves value-initialised entries at the end, whose empty key would
// match an empty text.
constexpr std::array<std::pair<std::string_view, AdNetworkName>, 6> kNetworks{{
    {K::KEY_Admob, AdNetworkName::ADMOB},
    {K::KEY_Plinth, AdNetworkName::PLINTH},
    {K::KEY_KavoAds, AdNetworkName::KAVOADS},
    {K::KEY_Applovin, AdNetworkName::APPLOVIN},
    {K::KEY_Facebook, AdNetworkName::FACEBOOK},
    {K::KEY_IronSource, AdNetworkName::IRONSOURCE},
}};

constexpr std::array<std::pair<std::string_view, PlaceholderName>, 20> kPlaceholders{{
    {K::KEY_PHMainMenuPlay, PlaceholderName::MainMenuPlay},
    {K::KEY_PHLvlSelectNext, PlaceholderName::LvlSelectNext},
    {K::KEY_PHItemSelectNext, PlaceholderName::ItemSelectNext},
    {K::KEY_PHGamePlayComplete, PlaceholderName::GamePlayComplete},
    {K::KEY_PHGamePlayFail, PlaceholderName::GamePlayFail},
    {K::KEY_PHSettingsBtn, PlaceholderName::SettingsBtn},
    {K::KEY_PHHomeBtn, PlaceholderName::HomeBtn},
    {K::KEY_PHRetryBtn, PlaceholderName::RetryBtn},
    {K::KEY_PHPauseBtn, PlaceholderName::PauseBtn},
    {K::KEY_PHLocation1, PlaceholderName::Location1},
    {K::KEY_PHLocation2, PlaceholderName::Location2},
    {K::KEY_PHLocation3, PlaceholderName::Location3},
    {K::KEY_PHLocation4, PlaceholderName::Location4},
    {K::KEY_PHMainMenuRewarded, PlaceholderName::MainMenuRewarded},
    {K::KEY_PHLvlSelectionRewarded, PlaceholderName::LvlSelectionRewarded},
    {K::KEY_PHItemSelectionRewarded, PlaceholderName::ItemSelectionRewarded},
    {K::KEY_PHLvlRetryRewarded, PlaceholderName::LvlRetryRewarded},
    {K::KEY_PHRewardedLocation1, PlaceholderName::RewardedLocation1},
    {K::KEY_PHRewardedLocation2, PlaceholderName::RewardedLocation2},
    {K::KEY_PHRewardedLocation3, PlaceholderName::RewardedLocation3},
}};

// The two Centre texts map to plain Top and Bottom, and no row carries Center or NONE.
constexpr std::array<std::pair<std::string_view, BannerPosition>, 6> kPositions{{
    {K::KEY_BannerPos_TopCentre, BannerPosition::Top},
    {K::KEY_BannerPos_TopLeft, BannerPosition::TopLeft},
    {K::KEY_BannerPos_TopRight, BannerPosition::TopRight},
    {K::KEY_BannerPos_BottomCentre, BannerPosition::Bottom},
    {K::KEY_BannerPos_BottomLeft, BannerPosition::BottomLeft},
    {K::KEY_BannerPos_BottomRight, BannerPosition::BottomRight},
}};

// Value is deduced from the fallback, which keeps each caller's result type tied to its own
// enumeration. The search is linear and the first equal key wins, so a duplicate key further down
// would never be reached.
template <typename Table, typename Value>
Value Lookup(const Table& table, std::optional<std::string_view> text, Value otherwise) {
  // Has to come before the loop, because dereferencing an empty optional is undefined. An empty
  // but present text passes this test and is compared like any other.
  if (!text) return otherwise;
  for (const auto& [key, value] : table)
    if (key == *text) return value;
  return otherwise;
}

}  // namespace

// "Admob" gives ADMOB, while "admob" runs through all six rows unmatched and gives NONE.
AdNetworkName KavoUtils::GetNetworkNameEnumFromString(std::optional<std::string_view> NameStr) {
  return Lookup(kNetworks, NameStr, AdNetworkName::NONE);
}

PlaceholderName KavoUtils::GetPlaceholderNameEnumFromString(std::optional<std::string_view> NameStr) {
  return Lookup(kPlaceholders, NameStr, PlaceholderName::NONE);
}

// An unknown text such as "Middle" becomes Top, which the caller cannot tell apart from a real
// "TopCentre".
BannerPosition KavoUtils::GetBannerPositionEnumFromString(std::optional<std::string_view> PosStr) {
  return Lookup(kPositions, PosStr, BannerPosition::Top);
}

// The parameter is unnamed because it is not read: "Leaderboard" gives Banner too.
BannerSize KavoUtils::GetBannerSizeEnumFromString(std::optional<std::string_view>) { return BannerSize::Banner; }

std::optional<AdmobAdSize> KavoUtils::GetAdmobBannerSizeFromKavoBannerSize(BannerSize size) {
  switch (size) {
    case BannerSize::Banner: return AdmobAdSize::Banner;
    case BannerSize::MediumRectangle: return AdmobAdSize::MediumRectangle;
    case BannerSize::IABBanner: return AdmobAdSize::IABBanner;
    case BannerSize::Leaderboard: return AdmobAdSize::Leaderboard;
    case BannerSize::SmartBanner: return AdmobAdSize::SmartBanner;
    // Listed by name instead of under a default, so a compiler that warns about unhandled
    // enumerators can point out a newly added size.
    case BannerSize::NONE: break;
  }
  return std::nullopt;
}

AdmobAdPosition KavoUtils::GetAdmobBannerPosFromKavoBannerPos(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top: return AdmobAdPosition::Top;
    case BannerPosition::Bottom: return AdmobAdPosition::Bottom;
    case BannerPosition::TopLeft: return AdmobAdPosition::TopLeft;
    case BannerPosition::TopRight: return AdmobAdPosition::TopRight;
    case BannerPosition::BottomLeft: return AdmobAdPosition::BottomLeft;
    case BannerPosition::BottomRight: return AdmobAdPosition::BottomRight;
    case BannerPosition::Center:
    case BannerPosition::NONE: break;
  }
  // Not the same fallback as for texts: an unknown position text has already become Top and maps
  // to AdMob's Top, whereas a Center set in code ends here as TopRight.
  return AdmobAdPosition::TopRight;
}

}  // namespace kavo
