#pragma once
// Conversions from the mediation document's texts to the ad enumerations, and from banner
// settings to AdMob's. Pure; they never fail. Matching is exact and case-sensitive, and a
// missing text (nullopt) matches nothing.
#include <optional>
#include <string_view>

#include "ads/admob_types.h"
#include "ads/kavo_ad_types.h"

namespace kavo {

struct KavoUtils {
  // NONE for any other text.
  static AdNetworkName GetNetworkNameEnumFromString(std::optional<std::string_view> NameStr);
  // NONE for any other text.
  static PlaceholderName GetPlaceholderNameEnumFromString(std::optional<std::string_view> NameStr);
  // Top for any other text; no text gives Center.
  static BannerPosition GetBannerPositionEnumFromString(std::optional<std::string_view> PosStr);
  // Banner for every text: the document's size texts do not choose the size.
  static BannerSize GetBannerSizeEnumFromString(std::optional<std::string_view> SizeStr);
  // The AdMob size of the same name; none for NONE and values outside the enumeration.
  static std::optional<AdmobAdSize> GetAdmobBannerSizeFromKavoBannerSize(BannerSize size);
  // Top .. BottomRight map to AdMob's position of the same number; anything else (Center and
  // NONE included) to TopRight.
  static AdmobAdPosition GetAdmobBannerPosFromKavoBannerPos(BannerPosition position);
};

}  // namespace kavo
