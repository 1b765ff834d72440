#pragma once
// The ad stage: what the stand-in ad networks put on the player's screen, and how they behave.
// The window draws from it (the full-screen test ad with its close button, the banners) and the
// scenario runner drives and reads it (fill, how ads end, closing, counts since a mark).
//
// Behaviour, per network, settable at any time: loads fill or answer no fill (default fill);
// the next shown ads end watched to the end, closed early, or failed to show (default finish).
// Headless (autoClose on, the default) an interstitial closes itself after kInterstitialSeconds
// and a rewarded video ends after kRewardedSeconds of unscaled time; "skip" closes either at
// half that time. In the window (autoClose off) the player closes the ad; a rewarded video
// earns its reward when its countdown ends and stays up until closed. A rewarded video closed
// before its end counts as skipped. At most one full-screen ad is up: a show while one is up
// fails to show.
//
// Main thread only. Every notification reaches the networks' subscribers through
// frame_delivery.h, except those of Close(), which is itself the player's action on the main
// thread and delivers at once.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/banner_band.h"

namespace sdks {

// The networks with a stand-in; KAVOADS is the maker's house interstitial (counted only).
enum class AdNetwork { ADMOB, PLINTH, IRONSOURCE, KAVOADS };
enum class AdKind { Banner, Interstitial, Rewarded };
enum class AdEnd { Finish, Skip, Fail };
enum class AdOutcome { Finished, Skipped, FailedToShow };
enum class BannerPlace { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class BannerSizeClass { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner };

// "ADMOB", "banner", "finish", "Finished", "TopLeft", "MediumRectangle".
std::string_view ToString(AdNetwork network);
std::string_view ToString(AdKind kind);
std::string_view ToString(AdEnd end);
std::string_view ToString(AdOutcome outcome);
std::string_view ToString(BannerPlace place);
std::string_view ToString(BannerSizeClass size);
// Exact, case-sensitive: "ADMOB" "PLINTH" "IRONSOURCE" "KAVOADS"; "banner" "interstitial"
// "rewarded"; "finish" "skip" "fail".
std::optional<AdNetwork> ParseAdNetwork(std::string_view text);
std::optional<AdKind> ParseAdKind(std::string_view text);
std::optional<AdEnd> ParseAdEnd(std::string_view text);
// The three networks whose behaviour can be set (`all` in a scenario).
inline constexpr AdNetwork kStandInNetworks[] = {AdNetwork::ADMOB, AdNetwork::PLINTH, AdNetwork::IRONSOURCE};

// Size of a banner class in points of the 1280 x 720 reference canvas; SmartBanner spans the width.
struct BannerExtent {
  int width;
  int height;
};
BannerExtent ExtentOf(BannerSizeClass size);
struct BannerOnScreen;
// The band of the canvas a banner takes (engine/ui/banner_band.h): the top edge for the three
// top places, the bottom edge for the others (Center included), aligned left, centre or right.
engine::BannerSlot BandSlotOf(const BannerOnScreen& banner);

struct FullScreenAd {
  std::uint64_t id = 0;
  AdNetwork network = AdNetwork::ADMOB;
  AdKind kind = AdKind::Interstitial;
  std::string placement;   // the network's placement or ad unit, for the test ad's caption
  double secondsLeft = 0;  // rewarded: the countdown; interstitial: until it closes itself (headless)
  bool watched = false;    // a rewarded video that ran to its end and waits to be closed
};

struct BannerOnScreen {
  AdNetwork network = AdNetwork::ADMOB;
  BannerPlace place = BannerPlace::Top;
  BannerSizeClass size = BannerSizeClass::Banner;
};

class AdStage {
 public:
  static constexpr double kLoadSeconds = 0.5;
  static constexpr double kInterstitialSeconds = 3.0;
  static constexpr double kRewardedSeconds = 5.0;

  // ---- behaviour (window, scenario runner, tests) ----
  static void SetFill(AdNetwork network, bool fills);
  static bool fill(AdNetwork network);
  static void SetEnd(AdNetwork network, AdEnd end);
  static AdEnd end(AdNetwork network);
  static void SetAutoClose(bool on);
  static bool autoClose();
  // Misbehaving networks, for robustness tests: report each earned reward twice; report a
  // reward after a failed show.
  static void SetDoubleReward(AdNetwork network, bool on);
  static bool doubleReward(AdNetwork network);
  static void SetRewardAfterFailedShow(AdNetwork network, bool on);
  static bool rewardAfterFailedShow(AdNetwork network);

  // ---- what is on screen ----
  // The full-screen ad up now, with secondsLeft as of this frame; nullopt when none.
  static std::optional<FullScreenAd> Current();
  // The player closes the ad on screen now (nothing happens when none is up).
  static void Close();
  // Visible banners, one at most per network, in network order.
  static std::vector<BannerOnScreen> Banners();

  // ---- counts of ads put on screen ----
  // A full-screen ad counts when it goes up (a failed show does not); a banner each time it
  // becomes visible.
  static void Mark();
  static int CountSinceMark(AdNetwork network, AdKind kind);
  static int CountTotal(AdNetwork network, AdKind kind);

  // ---- full-screen open/close hook (the app pauses the game and its audio) ----
  using Listener = std::function<void(const FullScreenAd& ad, bool opened)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Defaults back, nothing on screen, counts and listeners cleared, pending deliveries dropped.
  static void Reset();

  // ---- used by the stand-in networks ----
  struct Presentation {
    std::function<void()> opened;                         // next frame after the ad went up
    std::function<void()> rewardEarned;                   // rewarded: the video ran to its end
    std::function<void(AdOutcome)> closed;                // the ad left the screen
    std::function<void(std::string message)> failedToShow;  // next frame, instead of all the above
  };
  // Puts a full-screen ad up (or fails to show it, following the network's end setting) and
  // reports through `callbacks`. Returns the ad's id, 0 when it failed to show.
  static std::uint64_t Present(AdNetwork network, AdKind kind, std::string placement, Presentation callbacks);
  // The house interstitial is shown by a scene panel, not by the stage: it is only counted.
  static void CountHouseInterstitial();
  // The first visible banner, in network order, sets the canvas's banner band; none clears it.
  static void ShowBanner(AdNetwork network, BannerPlace place, BannerSizeClass size);
  static void HideBanner(AdNetwork network);
  // Called whenever SetFill changes a network's fill; kept across Reset.
  static void OnFillChanged(std::function<void(AdNetwork network, bool fills)> watcher);
};

}  // namespace sdks
