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

bool HasText(const engine::GameObject& o) {
  if (o.GetComponent<engine::Text>()) return true;
  for (const auto& child : o.children())
    if (child->activeSelf() && child->GetComponent<engine::Text>()) return true;
  return false;
}

// The on-screen pad this object is or belongs to (its caption), or null.
const engine::GameObject* PadOf(const engine::GameObject& o) {
  for (const engine::GameObject* p = &o; p; p = p->parent()) {
    if (p->GetComponent<engine::HoldButton>()) return p;
    if (p->GetComponent<engine::Button>() || p->GetComponent<engine::Canvas>()) return nullptr;
  }
  return nullptr;
}

}  // namespace

void UiPainter::PaintCanvases(const std::vector<UiNode>& nodes, const CanvasSpace& space,
                              const engine::GameObject* pressed, const engine::GameObject* hovered, const PadFade* pads) {
  for (const UiNode& node : nodes) {
    const auto* rect = node.object->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    if (rect->collapsed()) continue;
    ScreenRect r = space.ToScreen(rect->CanvasRect());
    const ControlLook look = LookOf(*node.object, pressed, hovered);
    float fade = 1, scale = space.scale();
    if (const engine::GameObject* pad = pads ? PadOf(*node.object) : nullptr) {
      const auto* padRect = pad->GetComponent<engine::RectTransform>();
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
        PaintImage(*image, r, scale, look, fade);
      } else if (auto* text = dynamic_cast<const engine::Text*>(c.get())) {
        PaintText(*text, r, scale, look, fade);
      } else if (auto* map = dynamic_cast<const engine::MapView*>(c.get())) {
        if (const engine::Engine* e = engine::Engine::TryCurrent()) PaintMap(renderer_, *e, *map, r);
      }
    }
  }
}

void UiPainter::PaintImage(const engine::Image& image, const ScreenRect& r, float scale, ControlLook look, float fade) {
  const auto& sprite = image.shownSprite();
  engine::Color colour = Apply(look, sprite ? Multiply(sprite->color, image.color) : image.color);
  colour.a *= fade;
  const SDL_Color c = ToSdl(colour);
  if (c.a == 0) return;
  const SDL_FRect dst{r.x, r.y, r.w, r.h};
  if (SDL_Texture* picture = pictures_.For(sprite)) {
    SDL_SetTextureColorMod(picture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(picture, c.a);
    SDL_RenderCopyF(renderer_, picture, nullptr, &dst);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(renderer_, &dst);

  // A control drawn from a named picture and nothing else (the on-screen driving pads) would be a
  // blank square to a person; its picture's name says what it does.
  const engine::GameObject& owner = image.gameObject();
  if (!sprite || sprite->name.empty() || !IsControl(owner) || HasText(owner)) return;
  TextRequest label;
  label.text = sprite->name;
  label.bold = true;
  label.pixelSize = static_cast<int>(std::lround(std::min(kSpriteLabelPixels * scale, r.h * 0.35f)));
  label.wrapWidth = std::max(1, static_cast<int>(r.w) - 4);
  label.fitHeight = static_cast<int>(r.h);
  if (auto text = texts_.Get(label)) {
    SDL_Color ink = Luminance(colour) > 0.55f ? SDL_Color{25, 25, 25, 230} : SDL_Color{250, 250, 250, 240};
    ink.a = ToByte(static_cast<float>(ink.a) / 255 * fade);
    texts_.Draw(*text, r.x + (r.w - text->width) / 2, r.y + (r.h - text->height) / 2, ink);
  }
}

void UiPainter::PaintText(const engine::Text& text, const ScreenRect& r, float scale, ControlLook look, float fade) {
  TextRequest request;
  request.text = text.text;
  request.pixelSize = static_cast<int>(std::lround(text.fontSize * scale));
  request.align = ToHAlign(text.alignment);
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
  texts_.Draw(*rendered, x, y, ToSdl(ink));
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
  SDL_SetRenderDrawColor(renderer_, 10, 12, 18, 225);
  SDL_RenderFillRectF(renderer_, &back);
  texts_.Draw(*rendered, back.x + padX, back.y + padY, SDL_Color{255, 235, 170, 255});
}

}  // namespace frontend
