#pragma once
// The AdMob banner sizes and positions that the banner settings map to. The numbers of the
// positions are AdMob's own.
#include <cstdint>

namespace kavo {

enum class AdmobAdSize : std::int32_t {
  Banner,
  MediumRectangle,
  IABBanner,
  Leaderboard,
  SmartBanner,
};

enum class AdmobAdPosition : std::int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};

}  // namespace kavo
