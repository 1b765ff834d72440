/*
 * Turns one frame's OverlayView into SDL draw calls. Paint is the way in: it turns blending on,
 * then paints the parts that are present, so that a later part covers an earlier one. Each part
 * takes its rectangles and scale from the OverlayLayout, and its text comes from the shared
 * TextCache, mostly by way of Centred. No view state is kept between calls; the debugger's scroll
 * position goes in as an argument and comes back as the result.
 */
#include "frontend/overlay_painter.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kDim{200, 205, 215, 255};
constexpr SDL_Color kAdBackground{18, 24, 38, 255};
constexpr SDL_Color kAdAccent{255, 196, 0, 255};
constexpr SDL_Color kBanner{245, 245, 245, 235};
constexpr SDL_Color kBannerText{40, 40, 40, 255};
constexpr SDL_Color kShadow{0, 0, 0, 150};
constexpr SDL_Color kAlertBox{250, 250, 250, 255};
constexpr SDL_Color kAlertText{30, 30, 30, 255};
constexpr SDL_Color kButton{0, 121, 107, 255};
constexpr SDL_Color kPanel{12, 14, 20, 225};
constexpr SDL_Color kHeading{130, 200, 255, 255};

// An ad without a countdown gives an empty string, which Centred skips. Seconds are rounded up, so
// 4.2 shows as 5 and 0.2 still shows as 1; the earned text waits for zero.
std::string Countdown(const FullScreenAdView& ad) {
  if (!ad.secondsLeft) return {};
  if (*ad.secondsLeft <= 0) return "Reward earned: close the ad";
  return "Reward in " + std::to_string(static_cast<int>(std::ceil(*ad.secondsLeft))) + " s";
}

}  // namespace

// With the debugger closed the scroll value comes back as it was, not clamped, so the caller can
// store the result either way.
int OverlayPainter::Paint(const OverlayView& view, const OverlayLayout& layout, bool debuggerOpen, int debuggerScroll) {
  // The shadow, banner and panel colours have alpha below 255 and would paint as solid without
  // blending. The mode stays set on the renderer after Paint returns.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const BannerView& banner : view.banners) PaintBanner(banner, layout);
  if (view.ad) PaintAd(*view.ad, layout);
  if (view.alert) PaintAlert(*view.alert, layout);
  if (debuggerOpen) return PaintDebugger(view, layout, debuggerScroll);
  return debuggerScroll;
}

void OverlayPainter::Fill(const ScreenRect& r, SDL_Color c) {
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  const SDL_FRect rect{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer_, &rect);
}

void OverlayPainter::Frame(const ScreenRect& r, SDL_Color c) {
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  const SDL_FRect rect{r.x, r.y, r.w, r.h};
  SDL_RenderDrawRectF(renderer_, &rect);
}

// Only x is centred; y is where the text starts. Empty text and text that could not be rendered
// return 0, so callers that stack lines by the returned height simply close the gap.
int OverlayPainter::Centred(const std::string& text, float cx, float y, int pixels, bool bold, SDL_Color c, int wrap) {
  if (text.empty()) return 0;
  TextRequest request;
  request.text = text;
  // The floor of 6 keeps a very small layout scale from asking for a font size of zero.
  request.pixelSize = std::max(pixels, 6);
  request.bold = bold;
  request.wrapWidth = wrap;
  auto rendered = texts_.Get(request);
  if (!rendered) return 0;
  texts_.Draw(*rendered, cx - rendered->width / 2.0f, y, c);
  return rendered->height;
}

void OverlayPainter::PaintBanner(const BannerView& banner, const OverlayLayout& layout) {
  const ScreenRect r = layout.Banner(banner.anchor, banner.size);
  Fill(r, kBanner);
  Frame(r, kAdAccent);
  const float s = layout.scale();
  // The smaller of the two limits wins: at scale 1 a banner 50 high gets 18 pixel text, one 30
  // high gets 12.
  const int pixels = static_cast<int>(std::min(18 * s, r.h * 0.4f));
  Centred("Test banner: " + banner.network, r.x + r.w / 2, r.y + (r.h - pixels * 1.2f) / 2, pixels, true, kBannerText);
}

void OverlayPainter::PaintAd(const FullScreenAdView& ad, const OverlayLayout& layout) {
  const ScreenRect screen = layout.Screen();
  const float s = layout.scale();
  Fill(screen, kAdBackground);
  // Centring on half the width relies on the screen rectangle starting at x = 0.
  const float cx = screen.w / 2;
  float y = screen.h * 0.28f;
  // From here each line starts below the one before: y grows by the height really drawn plus a
  // scaled gap, so an empty placement adds just its gap.
  y += Centred("Test ad", cx, y, static_cast<int>(26 * s), false, kDim) + 12 * s;
  y += Centred(ad.network, cx, y, static_cast<int>(64 * s), true, kWhite) + 10 * s;
  y += Centred(ad.kind, cx, y, static_cast<int>(36 * s), false, kAdAccent) + 8 * s;
  y += Centred(ad.placement, cx, y, static_cast<int>(18 * s), false, kDim) + 24 * s;
  Centred(Countdown(ad), cx, y, static_cast<int>(30 * s), false, kWhite);

  const ScreenRect close = layout.AdCloseButton();
  Fill(close, kShadow);
  Frame(close, kWhite);
  Centred("X", close.x + close.w / 2, close.y + close.h * 0.18f, static_cast<int>(close.h * 0.55f), true, kWhite);
}

void OverlayPainter::PaintAlert(const std::string& message, const OverlayLayout& layout) {
  // Darkens everything painted so far, a full-screen ad included, so that the box stands out.
  Fill(layout.Screen(), kShadow);
  const ScreenRect box = layout.AlertBox();
  const float s = layout.scale();
  Fill(box, kAlertBox);
  // The wrap width leaves a margin of 24 scaled units on either side of the centred message.
  Centred(message, box.x + box.w / 2, box.y + 36 * s, static_cast<int>(24 * s), false, kAlertText,
          static_cast<int>(box.w - 48 * s));
  const ScreenRect ok = layout.AlertOkButton();
  Fill(ok, kButton);
  Centred("OK", ok.x + ok.w / 2, ok.y + ok.h * 0.22f, static_cast<int>(ok.h * 0.5f), true, kWhite);
}

int OverlayPainter::PaintDebugger(const OverlayView& view, const OverlayLayout& layout, int scroll) {
  const ScreenRect panel = layout.DebuggerPanel();
  Fill(panel, kPanel);
  Frame(panel, kHeading);
  const float s = layout.scale();
  const int pixels = std::max(10, static_cast<int>(15 * s));
  const float lineHeight = pixels * 1.3f;
  const float left = panel.x + 14 * s;
  float y = panel.y + 10 * s;

  TextRequest title{"Mediation debugger  (F9 closes, wheel scrolls)", pixels + 2, true, 0, 0, HAlign::Left};
  if (auto t = texts_.Get(title)) texts_.Draw(*t, left, y, kHeading);
  // Moves on by a fixed amount even if the title could not be rendered, so the report starts at
  // the same height.
  y += lineHeight * 1.5f;

  // Long lines end at the panel's edge rather than spill over the game.
  const SDL_Rect clip{static_cast<int>(panel.x), static_cast<int>(panel.y), static_cast<int>(panel.w) - static_cast<int>(6 * s),
                      static_cast<int>(panel.h)};
  SDL_RenderSetClipRect(renderer_, &clip);
  // Counts rows of single height: 300 pixels at a line height of 19.5 give 15. The minimum of 1
  // covers a panel too low for even one row.
  const int visible = std::max(1, static_cast<int>((panel.y + panel.h - y - 8 * s) / lineHeight));
  const int lines = static_cast<int>(view.debuggerLines.size());
  // With 40 lines and 15 visible the scroll stays within 0 to 25; a report shorter than the panel
  // gives 0.
  scroll = std::clamp(scroll, 0, std::max(0, lines - visible));
  // Long lines wrap inside the panel; the scroll counts report lines.
  const int wrap = static_cast<int>(panel.x + panel.w - left - 10 * s);
  const float bottom = panel.y + panel.h - 8 * s;
  // Stops by position, not by the visible count, since wrapped lines take more room. The last line
  // may start above the bottom and be cut by the clip.
  for (int i = scroll; i < lines && y < bottom; ++i) {
    const std::string& line = view.debuggerLines[static_cast<std::size_t>(i)];
    // One row is the least a line takes, so blank lines and lines that fail to render still keep
    // their space.
    float height = lineHeight;
    if (!line.empty()) {
      const bool heading = line.front() != ' ';
      TextRequest request{line, pixels, heading, wrap, 0, HAlign::Left};
      if (auto t = texts_.Get(request)) {
        texts_.Draw(*t, left, y, heading ? kHeading : kWhite);
        height = std::max(lineHeight, static_cast<float>(t->height));
      }
    }
    y += height;
  }
  // The clip belongs to the renderer; left in place, it would cut later drawing to the panel.
  SDL_RenderSetClipRect(renderer_, nullptr);
  return scroll;
}

}  // namespace frontend
