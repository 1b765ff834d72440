#pragma once
// Paints the package's overlay over the finished game frame: banners, then the full-screen test
// ad, then the native alert box, then (when open) the mediation debugger panel.
#include <SDL.h>

#include <string>

#include "frontend/overlay_layout.h"
#include "frontend/overlay_view.h"
#include "frontend/text_cache.h"

namespace frontend {

class OverlayPainter {
 public:
  OverlayPainter(SDL_Renderer* renderer, TextCache& texts) : renderer_(renderer), texts_(texts) {}

  // `debuggerScroll` is the first debugger line shown; it is clamped to the text and returned.
  int Paint(const OverlayView& view, const OverlayLayout& layout, bool debuggerOpen, int debuggerScroll);

 private:
  void PaintBanner(const BannerView& banner, const OverlayLayout& layout);
  void PaintAd(const FullScreenAdView& ad, const OverlayLayout& layout);
  void PaintAlert(const std::string& message, const OverlayLayout& layout);
  int PaintDebugger(const OverlayView& view, const OverlayLayout& layout, int scroll);

  void Fill(const ScreenRect& r, SDL_Color c);
  void Frame(const ScreenRect& r, SDL_Color c);
  // Draws `text` centred on (cx, y); returns its height.
  int Centred(const std::string& text, float cx, float y, int pixels, bool bold, SDL_Color c, int wrap = 0);

  SDL_Renderer* renderer_;
  TextCache& texts_;
};

}  // namespace frontend
