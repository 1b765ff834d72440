#pragma once
// Paints the UI layers over the world (images, then texts, in the order their objects and
// components come), scaled from the reference canvas; and the immediate-mode labels over
// everything, in screen pixels. The canvases are first planned as a draw list (ui_draw_list.h),
// so that the caller can paint the world only where the UI lets it show, then painted.
#include <SDL.h>

#include <vector>

#include "engine/ui/gui.h"
#include "frontend/canvas_space.h"
#include "frontend/control_look.h"
#include "frontend/pad_fade.h"
#include "frontend/picture_textures.h"
#include "frontend/text_cache.h"
#include "frontend/ui_draw_list.h"
#include "frontend/ui_tree.h"

namespace frontend {

class UiPainter {
 public:
  UiPainter(SDL_Renderer* renderer, TextCache& texts, PictureTextures& pictures)
      : renderer_(renderer), texts_(texts), pictures_(pictures) {}

  // `pressed` is the control under a held mouse button, `hovered` the one under a free pointer
  // (either may be null); they and controls that do not react take their looks (control_look.h).
  // `pads` decides how the on-screen driving pads show (pad_fade.h); without it they show in full.
  // A MapView element gets its map painted over its images.
  std::vector<UiDraw> PlanCanvases(const std::vector<UiNode>& nodes, const CanvasSpace& space,
                                   const engine::GameObject* pressed, const engine::GameObject* hovered = nullptr,
                                   const PadFade* pads = nullptr);
  // Paints a plan of this frame onto the renderer's `screen` (its whole output).
  void PaintPlan(const std::vector<UiDraw>& plan, const SDL_Rect& screen);
  // Plans and paints at once.
  void PaintCanvases(const std::vector<UiNode>& nodes, const CanvasSpace& space, const engine::GameObject* pressed,
                     const engine::GameObject* hovered = nullptr, const PadFade* pads = nullptr);
  void PaintGuiLabels(const engine::Gui& gui);
  // The program's notice of the moment (engine/ui/notice.h), if any, in a dark box low in the
  // middle of the canvas.
  void PaintNotice(const CanvasSpace& space);

 private:
  void PlanImage(const engine::Image& image, const ScreenRect& r, float scale, ControlLook look, float fade,
                 std::vector<UiDraw>& plan);
  void PlanText(const engine::Text& text, const ScreenRect& r, float scale, ControlLook look, float fade,
                std::vector<UiDraw>& plan);
  // A rendered text with its top left at (x, y), as TextCache::Draw places it.
  void PlanRenderedText(const RenderedText& text, float x, float y, SDL_Color ink, std::vector<UiDraw>& plan);

  SDL_Renderer* renderer_;
  TextCache& texts_;
  PictureTextures& pictures_;
};

}  // namespace frontend
