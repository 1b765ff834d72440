#pragma once
// The main menu's door to the direct rewarded-ad component, which shows a video of one network
// outside the mediation and pays the menu's `reward` when it finishes. The scene that holds that
// component installs `show`; without one the menu's button only logs that it was skipped.
#include <functional>

namespace rescue {

struct DirectRewardedAd {
  static std::function<void()> show;

  // False when nothing is installed.
  static bool Show() {
    if (!show) return false;
    show();
    return true;
  }
};

}  // namespace rescue
