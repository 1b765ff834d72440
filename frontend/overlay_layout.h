#pragma once
// Where the package's overlay goes in a window of a given pixel size, and what a click there
// does. Kept apart from the painting so that both can be checked without a display. Sizes are
// given in reference-canvas units (as a phone gives them in dp) and scaled like the canvas.
#include "frontend/canvas_space.h"
#include "frontend/overlay_view.h"

namespace frontend {

enum class OverlayClick {
  PassThrough,   // nothing of the overlay is there: the game's UI gets the click
  Swallowed,     // a modal part of the overlay is up: the game gets nothing
  CloseAd,
  DismissAlert,
};

class OverlayLayout {
 public:
  OverlayLayout(int screenWidth, int screenHeight);

  float scale() const { return scale_; }
  ScreenRect Screen() const { return {0, 0, width_, height_}; }
  ScreenRect AdCloseButton() const;
  // The banner at the top or bottom edge of the letterboxed canvas (a centred one at the bottom),
  // in the band the game's screens leave free (engine/ui/banner_band.h).
  ScreenRect Banner(BannerAnchor anchor, BannerSizeClass size) const;
  ScreenRect AlertBox() const;
  ScreenRect AlertOkButton() const;
  ScreenRect DebuggerPanel() const;

  // A press at (x, y) in window pixels: the ad is on top of everything, then the alert, then the
  // banners (which catch what lands on them); the debugger lets clicks through, so that a person
  // can inspect while playing.
  OverlayClick Click(const OverlayView& view, float x, float y) const;

 private:
  float width_, height_, scale_;
};

// What a key press does while the overlay is as `view` says: F9 toggles the debugger (when the
// view allows it, and is never a game key), Return or Enter dismisses the alert when no ad
// covers it, and any other key waits while an ad or the alert is up.
enum class OverlayKeyKind { DebuggerKey, ConfirmKey, OtherKey };
enum class OverlayKeyAction { PassThrough, Swallowed, ToggleDebugger, DismissAlert };
OverlayKeyAction OverlayKeyFor(const OverlayView& view, OverlayKeyKind key);

// The size class in reference units; the smart banner spans the whole width.
struct BannerSizeUnits {
  float width, height;
  bool fullWidth;
};
BannerSizeUnits SizeOf(BannerSizeClass size);

}  // namespace frontend
