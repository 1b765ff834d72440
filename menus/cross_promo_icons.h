#pragma once
// The main menu's door to the cross-promotion icons. The menu shows the icons with its main panel
// and hides them with it; the cross promotion, when the app has one, installs the two calls here.
// Until then (and in scenes without it) both calls are skipped.
#include <functional>
#include <string_view>

namespace rescue {

struct CrossPromoIcons {
  // The screen name the main menu shows its icons for.
  static constexpr std::string_view kMainMenuScreen = "MainMenu";

  static std::function<void(std::string_view screen)> show;
  static std::function<void()> hide;

  static void Show(std::string_view screen) {
    if (show) show(screen);
  }
  static void Hide() {
    if (hide) hide();
  }
};

}  // namespace rescue
