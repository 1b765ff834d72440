/*
 * Defines the static hook; while it is empty, Show() returns false.
 */
#include "menus/direct_rewarded_ad.h"

namespace rescue {

std::function<void()> DirectRewardedAd::show;

}  // namespace rescue
