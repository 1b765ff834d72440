/*
 * Builds, anew on each call, the picture of what the ad networks have on screen: the full-screen
 * ad, the banners and the front alert, read from the SDK layer's static state and translated into
 * the frontend's own types. Nothing is kept here between calls, and the player's actions go
 * straight to that same static state, where a later view finds what they left.
 */
#include "app/ad_overlay.h"

#ifdef RESCUE_HAS_FRONTEND
#include <cmath>

#include "ads/kavo_ads_manager.h"
#include "app/ad_report_text.h"
#include "package/kavo_logs_manager.h"
#include "sdks/ad_stage.h"
#include "sdks/native_popup.h"

namespace rescue::app {

namespace {

// The name a person knows the network by, on the test ad.
std::string DisplayName(sdks::AdNetwork network) {
  switch (network) {
    case sdks::AdNetwork::ADMOB: return "AdMob";
    case sdks::AdNetwork::PLINTH: return "Plinth Ads";
    case sdks::AdNetwork::IRONSOURCE: return "IronSource";
    case sdks::AdNetwork::KAVOADS: return "Kavo house ad";
  }
  // Reached only by a value outside the enum's cases above; without a default label the compiler
  // can still warn about a network the switch leaves out.
  return "Test network";
}

frontend::BannerAnchor ToAnchor(sdks::BannerPlace place) {
  using P = sdks::BannerPlace;
  using A = frontend::BannerAnchor;
  switch (place) {
    case P::Top: return A::Top;
    case P::Bottom: return A::Bottom;
    case P::TopLeft: return A::TopLeft;
    case P::TopRight: return A::TopRight;
    case P::BottomLeft: return A::BottomLeft;
    case P::BottomRight: return A::BottomRight;
    case P::Center: return A::Center;
  }
  return A::Top;
}

frontend::BannerSizeClass ToSize(sdks::BannerSizeClass size) {
  using S = sdks::BannerSizeClass;
  using F = frontend::BannerSizeClass;
  switch (size) {
    case S::Banner: return F::Banner;
    case S::MediumRectangle: return F::MediumRectangle;
    case S::IABBanner: return F::IABBanner;
    case S::Leaderboard: return F::Leaderboard;
    case S::SmartBanner: return F::SmartBanner;
  }
  return F::Banner;
}

// The debugger is for the people who build the game: open while the package logs or runs its
// networks in test mode.
bool DebuggerAllowed() {
  const kavo::KavoLogsManager* gate = kavo::KavoLogsManager::instance();
  const kavo::KavoAdsManager* ads = kavo::KavoAdsManager::Instance();
  // A missing manager counts as off, and one of the two switches is enough.
  return (gate && gate->_DebugLog) || (ads && ads->_TestMode);
}

}  // namespace

frontend::OverlayView CurrentAdOverlay(bool withDebugger) {
  frontend::OverlayView view;
  if (auto ad = sdks::AdStage::Current()) {
    frontend::FullScreenAdView shown;
    shown.network = DisplayName(ad->network);
    shown.kind = ad->kind == sdks::AdKind::Rewarded ? "Rewarded video" : "Interstitial";
    shown.placement = ad->placement;
    // An interstitial leaves secondsLeft at its default. A watched video reads 0 whatever its
    // clock says, and a remainder of -0.2 is raised to 0.
    if (ad->kind == sdks::AdKind::Rewarded) shown.secondsLeft = ad->watched ? 0.0 : std::max(0.0, ad->secondsLeft);
    view.ad = shown;
  }
  for (const sdks::BannerOnScreen& banner : sdks::AdStage::Banners())
    view.banners.push_back({DisplayName(banner.network), ToAnchor(banner.place), ToSize(banner.size)});
  // With several alerts waiting only the front one reaches the view; with none, alert keeps its
  // default.
  if (const auto& showing = sdks::NativePopup::Showing(); !showing.empty()) view.alert = showing.front();
  view.debuggerAllowed = DebuggerAllowed();
  // The permission above is reported even when the text was not asked for; the report is built
  // only when both hold.
  if (view.debuggerAllowed && withDebugger) view.debuggerLines = AdReportLines();
  return view;
}

frontend::OverlayActions AdOverlayActions() {
  frontend::OverlayActions actions;
  actions.closeAd = [] { sdks::AdStage::Close(); };
  actions.dismissAlert = [] { sdks::NativePopup::Dismiss(); };
  return actions;
}

}  // namespace rescue::app
#endif
