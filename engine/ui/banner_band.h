#pragma once
// The strip along the top or bottom edge of the 1280 x 720 reference canvas that the ad banner
// takes while it shows. Root canvases lay their screens out in the rest of the canvas
// (ContentRect), so nothing the game draws sits under the banner, and they move back when the
// banner goes. The front end paints the banner itself at BannerRect, inside the letterboxed
// canvas. Set by whatever puts banners on the screen (the stand-in ad stage); main thread only.
//
// A strip banner (up to the 90 units of a leaderboard) narrows the screens, which lay out in the
// rest as their anchors say. The screens are drawn for at most that loss of height, so a taller
// banner (a 300 x 250 rectangle) has them laid out as under a 90-unit band and that layout shrunk
// evenly, centred, into what the banner leaves (LayoutScale below 1).
#include <cstdint>
#include <optional>

#include "engine/core/math.h"

namespace engine {

enum class BandEdge { Top, Bottom };
enum class BandAlign { Left, Centre, Right };

// Where a banner shows and how big it is, in canvas units; a width of 0 spans the canvas.
struct BannerSlot {
  BandEdge edge = BandEdge::Top;
  BandAlign align = BandAlign::Centre;
  float width = 320;
  float height = 50;
};

class BannerBand {
 public:
  // The banner now on screen, or none.
  static void Set(std::optional<BannerSlot> slot);
  static const std::optional<BannerSlot>& Current();
  // Moves on with every Set: layouts kept from before are stale.
  static std::uint64_t version();

  // The full-width strip that `slot` takes at its edge.
  static Rect BandRect(const BannerSlot& slot);
  // The banner's own rectangle within its band.
  static Rect BannerRect(const BannerSlot& slot);
  // What the game's screens may use: the whole canvas, less the band of the banner on screen.
  static Rect ContentRect();
  // The rect a root canvas lays its screens out in (ContentRect, or the taller one a shrunk
  // layout starts from), and how a rect laid out there lands in ContentRect.
  static Rect LayoutRect();
  static float LayoutScale();
  static Rect FromLayout(const Rect& laidOut);

  // The tallest band the screens lay out in unshrunk.
  static constexpr float kTallestStrip = 90;
};

}  // namespace engine
