#pragma once
// The AdMob banner sizes and positions that the banner settings map to: AdMob's own (the
// stand-in SDK's) types, whose position numbers are AdMob's.
#include "sdks/admob_ads.h"

namespace kavo {

using AdmobAdSize = sdks::admob::AdSize;
using AdmobAdPosition = sdks::admob::AdPosition;

}  // namespace kavo
