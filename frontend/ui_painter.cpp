/*
 * Turns UI nodes into a list of draws, back to front, for PaintDraws; the GUI labels and the
 * notice skip that list and are painted at once. PlanCanvases settles a node's screen rect, look,
 * scale and fade, then appends a map entry or has PlanImage or PlanText append theirs, with
 * rendered text going through PlanRenderedText. A draw's cores mark what it hides, so a core
 * claimed too large would leave holes in what lies below. The plan holds raw texture and map
 * pointers, so paint it in the frame it was made for.
 */
#include "frontend/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/notice.h"
#include "engine/render/map_view.h"
#include "frontend/map_painter.h"
#include "frontend/sdl_color.h"

namespace frontend {

namespace {

constexpr int kSpriteLabelPixels = 20;  // on the reference canvas

HAlign ToHAlign(engine::TextAnchorKind a) {
  switch (a) {
    case engine::TextAnchorKind::Left: return HAlign::Left;
    case engine::TextAnchorKind::Right: return HAlign::Right;
    case engine::TextAnchorKind::Center: break;
  }
  return HAlign::Center;
}

// For a box at 100 that is 200 wide and a text 50 wide, Right gives 250 and Center 175. A text
// wider than its box hangs out on the left under Right and equally on both sides under Center.
float AlignedX(HAlign a, float left, float width, int textWidth) {
  switch (a) {
    case HAlign::Left: return left;
    case HAlign::Right: return left + width - static_cast<float>(textWidth);
    case HAlign::Center: break;
  }
  return left + (width - static_cast<float>(textWidth)) / 2;
}

bool IsControl(const engine::GameObject& o) {
  return o.GetComponent<engine::Button>() || o.GetComponent<engine::HoldButton>();
}

// Looks no deeper than the direct children and skips inactive ones, so a control whose only
// caption is switched off can still get its sprite's name as a label in PlanImage.
bool HasText(const engine::GameObject& o) {
  if (o.GetComponent<engine::Text>()) return true;
  for (const auto& child : o.children())
    if (child->activeSelf() && child->GetComponent<engine::Text>()) return true;
  return false;
}

// The on-screen pad this object is or belongs to (its caption), or null.
const engine::GameObject* PadOf(const engine::GameObject& o) {
  // The nearest control decides: a Button inside a pad is not part of that pad, and the climb ends
  // at the canvas.
  for (const engine::GameObject* p = &o; p; p = p->parent()) {
    if (p->GetComponent<engine::HoldButton>()) return p;
    if (p->GetComponent<engine::Button>() || p->GetComponent<engine::Canvas>()) return nullptr;
  }
  return nullptr;
}

}  // namespace

std::vector<UiDraw> UiPainter::PlanCanvases(const std::vector<UiNode>& nodes, const CanvasSpace& space,
                                            const engine::GameObject* pressed, const engine::GameObject* hovered,
                                            const PadFade* pads) {
  std::vector<UiDraw> plan;
  for (const UiNode& node : nodes) {
    const auto* rect = node.object->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    if (rect->collapsed()) continue;
    ScreenRect r = space.ToScreen(rect->CanvasRect());
    const ControlLook look = LookOf(*node.object, pressed, hovered);
    // Letters shrink with a screen that a tall banner shrinks.
    float fade = 1, scale = space.scale() * rect->LayoutScale();
    if (const engine::GameObject* pad = pads ? PadOf(*node.object) : nullptr) {
      const auto* padRect = pad->GetComponent<engine::RectTransform>();
      // Judged on the pad's own rect in canvas units, not on the node's, so that a pad and its
      // caption come to the same answer.
      const bool full = pad == pressed || (padRect && pads->Full(padRect->CanvasRect()));
      if (!full) {
        fade = PadFade::kFaintAlpha;
        r = pads->Painted(r, false);
        scale *= PadFade::kFaintSize;  // the caption shrinks with its pad
      }
    }
    for (const auto& c : node.object->components()) {
      if (!c->enabled()) continue;
      if (auto* image = dynamic_cast<const engine::Image*>(c.get())) {
        PlanImage(*image, r, scale, look, fade, plan);
      } else if (auto* text = dynamic_cast<const engine::Text*>(c.get())) {
        PlanText(*text, r, scale, look, fade, plan);
      } else if (auto* map = dynamic_cast<const engine::MapView*>(c.get())) {
        UiDraw d;
        d.kind = UiDraw::Kind::Map;
        // Every pixel the map may touch, so that nothing painted after it is taken for lying
        // on what is under it.
        const int left = static_cast<int>(std::floor(r.x)), top = static_cast<int>(std::floor(r.y));
        // Floor and ceil widen the rect outwards: x 10.4 with width 5.2 ends at 15.6, which gives
        // left 10 and width 6. No cores are set, so the map claims to hide nothing.
        d.rect = {left, top, static_cast<int>(std::ceil(r.x + r.w)) - left, static_cast<int>(std::ceil(r.y + r.h)) - top};
        d.map = map;
        d.area = r;
        plan.push_back(d);
      }
    }
  }
  return plan;
}

void UiPainter::PaintPlan(const std::vector<UiDraw>& plan, const SDL_Rect& screen) {
  PaintDraws(renderer_, plan, screen);
}

void UiPainter::PaintCanvases(const std::vector<UiNode>& nodes, const CanvasSpace& space,
                              const engine::GameObject* pressed, const engine::GameObject* hovered, const PadFade* pads) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  PaintPlan(PlanCanvases(nodes, space, pressed, hovered, pads), SDL_Rect{0, 0, w, h});
}

void UiPainter::PlanImage(const engine::Image& image, const ScreenRect& r, float scale, ControlLook look, float fade,
                          std::vector<UiDraw>& plan) {
  const auto& sprite = image.shownSprite();
  engine::Color colour = Apply(look, sprite ? Multiply(sprite->color, image.color) : image.color);
  colour.a *= fade;
  const SDL_Color c = ToSdl(colour);
  // Tested on the byte, so a faint colour whose alpha comes out as 0 is left out too, and its name
  // label with it.
  if (c.a == 0) return;
  UiDraw d;
  d.rect = WholePixels(r);
  if (d.rect.w <= 0 || d.rect.h <= 0) return;
  // Asks for the whole-pixel size, the one the copy will land on. Without a texture the code falls
  // through to a plain fill in the image's colour.
  if (const ReadyPicture picture = pictures_.For(sprite, c, d.rect.w, d.rect.h); picture.texture) {
    d.kind = UiDraw::Kind::Copy;
    d.texture = picture.texture;
    d.exact = picture.exact;
    for (std::size_t i = 0; i < d.cores.size(); ++i) {
      const SDL_Rect& core = picture.cores[i];
      // The picture gives its cores relative to its own top left, the plan wants them on the
      // screen: a core at (5, 5) in a picture placed at (100, 40) becomes (105, 45).
      if (core.w > 0 && core.h > 0) d.cores[i] = {d.rect.x + core.x, d.rect.y + core.y, core.w, core.h};
    }
    d.color = picture.modulation;
    plan.push_back(d);
    return;
  }
  d.kind = UiDraw::Kind::Fill;
  d.color = c;
  // Only alpha 255 hides what is below. At 254 the ground still shows through, and a core here
  // would make the painter skip pixels that are needed.
  if (c.a == 255) d.cores[0] = d.rect;
  plan.push_back(d);

  // A control drawn from a named picture and nothing else (the on-screen driving pads) would be a
  // blank square to a person; its picture's name says what it does.
  const engine::GameObject& owner = image.gameObject();
  if (!sprite || sprite->name.empty() || !IsControl(owner) || HasText(owner)) return;
  TextRequest label;
  label.text = sprite->name;
  label.bold = true;
  // Capped at 35% of the box height: at scale 1 a box 40 high gives min(20, 14) = 14 pixels.
  label.pixelSize = static_cast<int>(std::lround(std::min(kSpriteLabelPixels * scale, r.h * 0.35f)));
  label.wrapWidth = std::max(1, static_cast<int>(r.w) - 4);
  label.fitHeight = static_cast<int>(r.h);
  if (auto text = texts_.Get(label)) {
    SDL_Color ink = Luminance(colour) > 0.55f ? SDL_Color{25, 25, 25, 230} : SDL_Color{250, 250, 250, 240};
    // The fill took the fade in its own alpha; the label needs it too, or it would stand out on a
    // faint pad. A fade of 0.5 turns 230 into about 115.
    ink.a = ToByte(static_cast<float>(ink.a) / 255 * fade);
    PlanRenderedText(*text, r.x + (r.w - text->width) / 2, r.y + (r.h - text->height) / 2, ink, plan);
  }
}

void UiPainter::PlanText(const engine::Text& text, const ScreenRect& r, float scale, ControlLook look, float fade,
                         std::vector<UiDraw>& plan) {
  TextRequest request;
  request.text = text.text;
  request.pixelSize = static_cast<int>(std::lround(text.fontSize * scale));
  request.align = ToHAlign(text.alignment);
  // Kept at 1 or more, since a box under one pixel wide would otherwise ask for 0, the value
  // PaintGuiLabels passes for a label without a width.
  request.wrapWidth = std::max(1, static_cast<int>(std::floor(r.w)));
  request.fitHeight = std::max(1, static_cast<int>(std::ceil(r.h)));
  // A button's caption in bold reads as something to press.
  const engine::GameObject& owner = text.gameObject();
  request.bold = IsControl(owner) || (owner.parent() && IsControl(*owner.parent()));
  auto rendered = texts_.Get(request);
  if (!rendered) return;
  const float x = AlignedX(request.align, r.x, r.w, rendered->width);
  const float y = r.y + (r.h - static_cast<float>(rendered->height)) / 2;
  // Captions keep their colour under the pointer; only a control that does not react dims them.
  engine::Color ink = look == ControlLook::Disabled ? Apply(look, text.color) : text.color;
  ink.a *= fade;
  PlanRenderedText(*rendered, x, y, ToSdl(ink), plan);
}

void UiPainter::PlanRenderedText(const RenderedText& text, float x, float y, SDL_Color ink, std::vector<UiDraw>& plan) {
  UiDraw d;
  d.kind = UiDraw::Kind::Copy;
  if (text.ink.w <= 0 || text.ink.h <= 0) return;
  // Only the part with ink: the clear rest of a wrapped text would change no pixel.
  d.rect = {static_cast<int>(std::round(x)) + text.ink.x, static_cast<int>(std::round(y)) + text.ink.y, text.ink.w,
            text.ink.h};
  // The rect was moved to the ink, so the source moves by the same amount. With x 100.4 and ink
  // starting at 60, the rect begins at 160 and reads from texture column 60.
  d.source = {text.ink.x, text.ink.y};
  const TextCache::InkedText inked = texts_.Inked(text, ink);
  d.texture = inked.texture;
  d.color = inked.modulation;
  // The rect has the ink's own size, so the painter may copy just a part of it. No cores are set,
  // because the ground shows between the letters.
  d.exact = true;
  plan.push_back(d);
}

void UiPainter::PaintGuiLabels(const engine::Gui& gui) {
  std::vector<const engine::GuiLabel*> labels;
  for (const auto& l : gui.labels()) labels.push_back(&l);
  // A lower depth paints on top; at equal depth, later labels do.
  std::stable_sort(labels.begin(), labels.end(),
                   [](const engine::GuiLabel* a, const engine::GuiLabel* b) { return a->depth > b->depth; });
  for (const engine::GuiLabel* label : labels) {
    const engine::GuiStyle& style = label->style;
    const bool centred =
        style.alignment == engine::TextAnchor::UpperCenter || style.alignment == engine::TextAnchor::MiddleCenter;
    const bool middle =
        style.alignment == engine::TextAnchor::MiddleLeft || style.alignment == engine::TextAnchor::MiddleCenter;
    TextRequest request;
    request.text = label->text;
    request.pixelSize = style.fontSize;
    request.align = centred ? HAlign::Center : HAlign::Left;
    request.wrapWidth = label->rect.width > 0 ? static_cast<int>(label->rect.width) : 0;
    auto rendered = texts_.Get(request);
    if (!rendered) continue;
    const engine::Rect& r = label->rect;
    const float x = AlignedX(request.align, r.x, r.width, rendered->width);
    const float y = middle ? r.y + (r.height - static_cast<float>(rendered->height)) / 2 : r.y;
    // Meters sit on top of a moving world; a shadow keeps them readable on any ground.
    const SDL_Color ink = ToSdl(style.textColor);
    // The shadow goes first so that the text covers it. The product is worked out in int, so 255 *
    // 3 / 4 gives 191 without overflowing a byte.
    texts_.Draw(*rendered, x + 1, y + 1, SDL_Color{0, 0, 0, static_cast<Uint8>(ink.a * 3 / 4)});
    texts_.Draw(*rendered, x, y, ink);
  }
}

void UiPainter::PaintNotice(const CanvasSpace& space) {
  const std::string text = engine::Notice::Current();
  if (text.empty()) return;
  TextRequest request;
  request.text = text;
  request.pixelSize = std::max(10, static_cast<int>(26 * space.scale()));
  auto rendered = texts_.Get(request);
  if (!rendered) return;
  const ScreenRect lane = space.ToScreen(engine::Rect{0, 560, engine::kCanvasWidth, 0});
  const float padX = 18 * space.scale(), padY = 10 * space.scale();
  const SDL_FRect back{lane.x + (lane.w - static_cast<float>(rendered->width)) / 2 - padX, lane.y,
                       static_cast<float>(rendered->width) + 2 * padX, static_cast<float>(rendered->height) + 2 * padY};
  // Alpha 225 relies on blending, the mode in which PaintDraws leaves the renderer.
  SDL_SetRenderDrawColor(renderer_, 10, 12, 18, 225);
  SDL_RenderFillRectF(renderer_, &back);
  texts_.Draw(*rendered, back.x + padX, back.y + padY, SDL_Color{255, 235, 170, 255});
}

}  // namespace frontend
