#pragma once
// What the maker's package has on screen above the game, as plain data: the full-screen ad, the
// banners, the native alert box and the mediation debugger. The app fills it every frame from
// the stand-in SDKs and the ads manager (the front end knows neither); the window draws it over
// the game and routes clicks and F9 to the actions.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

struct FullScreenAdView {
  std::string network;  // e.g. "AdMob"
  std::string kind;     // e.g. "Rewarded video"
  std::string placement;  // the network's ad unit or placement, in small print; may be empty
  // Rewarded videos: seconds until the reward is earned; 0 once it is; none for other kinds.
  std::optional<double> secondsLeft;
};

enum class BannerAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class BannerSizeClass { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner };

struct BannerView {
  std::string network;
  BannerAnchor anchor = BannerAnchor::Top;
  BannerSizeClass size = BannerSizeClass::Banner;
};

struct OverlayView {
  std::optional<FullScreenAdView> ad;
  std::vector<BannerView> banners;  // the ones on screen now
  std::optional<std::string> alert;  // the native alert's message, while it is up
  // F9 opens the debugger only while this holds (the package's log gate or test mode is on).
  bool debuggerAllowed = false;
  // The debugger's text, one entry a line; a line that does not start with a blank is a heading.
  std::vector<std::string> debuggerLines;
};

struct OverlayActions {
  std::function<void()> closeAd;       // the player pressed the ad's close button
  std::function<void()> dismissAlert;  // the player pressed the alert's OK
};

}  // namespace frontend
