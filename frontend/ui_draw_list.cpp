#include "frontend/ui_draw_list.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "frontend/map_painter.h"

namespace frontend {

namespace {

constexpr std::size_t kMaxParts = 48;
constexpr std::size_t kMaxFoldedParts = 256;

struct Visible {
  std::vector<SDL_Rect> parts;                          // painted as the draw says
  std::vector<std::pair<SDL_Rect, SDL_Color>> folded;  // a see-through fill's parts, painted flat
};

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// `r` less `cover`: up to four rects, the bands above and below the cover at full width and the
// two sides between them.
void Subtract(const SDL_Rect& r, const SDL_Rect& cover, std::vector<SDL_Rect>& out) {
  const SDL_Rect c = Intersection(r, cover);
  if (Empty(c)) {
    out.push_back(r);
    return;
  }
  if (c.y > r.y) out.push_back({r.x, r.y, r.w, c.y - r.y});
  if (c.y + c.h < r.y + r.h) out.push_back({r.x, c.y + c.h, r.w, r.y + r.h - c.y - c.h});
  if (c.x > r.x) out.push_back({r.x, c.y, c.x - r.x, c.h});
  if (c.x + c.w < r.x + r.w) out.push_back({c.x + c.w, c.y, r.x + r.w - c.x - c.w, c.h});
}

void AddCores(const UiDraw& d, const SDL_Rect& screen, std::vector<SDL_Rect>& covers) {
  for (const SDL_Rect& core : d.cores)
    if (!Empty(core)) covers.push_back(Intersection(core, screen));
}

// SDL's blend of a colour over an opaque pixel, as its blended fill computes it.
SDL_Color BlendedOver(SDL_Color under, SDL_Color over) {
  const auto mix = [&](Uint8 u, Uint8 o) {
    return static_cast<Uint8>((255u - over.a) * u / 255u + static_cast<unsigned>(o) * over.a / 255u);
  };
  return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), 255};
}

bool OpaqueFill(const UiDraw& d) { return d.kind == UiDraw::Kind::Fill && d.color.a == 255; }

// A see-through fill (a panel that dims the screen under it) blends every pixel, the slowest
// thing the software renderer does. Where the first draw under a part of it is an opaque fill,
// that part is one colour known in advance: it is painted as that colour, without blending,
// and the fill under it need not paint there. The other parts stay blended.
void FoldOntoFills(const std::vector<UiDraw>& draws, std::size_t index, Visible& shown) {
  const SDL_Color over = draws[index].color;
  std::vector<SDL_Rect> pending = std::move(shown.parts), next;
  shown.parts.clear();
  for (std::size_t j = index; j-- > 0 && !pending.empty();) {
    const UiDraw& under = draws[j];
    next.clear();
    for (const SDL_Rect& p : pending) {
      const SDL_Rect common = Intersection(p, under.rect);
      if (Empty(common)) {
        next.push_back(p);
        continue;
      }
      if (OpaqueFill(under)) shown.folded.push_back({common, BlendedOver(under.color, over)});
      else shown.parts.push_back(common);
      Subtract(p, under.rect, next);
    }
    pending.swap(next);
    if (pending.size() + shown.parts.size() + shown.folded.size() > kMaxFoldedParts) break;
  }
  shown.parts.insert(shown.parts.end(), pending.begin(), pending.end());
}

// What shows of each draw: its parts that no later draw's cores cover. A plain fill runs at
// memory speed over whole rows but pays dearly for short ones (a narrow column touches a new
// cache line on every row), so an opaque fill only loses whole rows: bands that a cover spans.
std::vector<Visible> VisibleParts(const std::vector<UiDraw>& draws, const SDL_Rect& screen) {
  std::vector<Visible> shown(draws.size());
  std::vector<SDL_Rect> covers;
  for (std::size_t i = draws.size(); i-- > 0;) {
    const UiDraw& d = draws[i];
    shown[i].parts = Uncovered(d.rect, covers, screen, OpaqueFill(d));
    if (shown[i].parts.empty()) continue;
    if (d.kind == UiDraw::Kind::Fill && d.color.a < 255) FoldOntoFills(draws, i, shown[i]);
    std::vector<SDL_Rect> hides;
    AddCores(d, screen, hides);
    for (const auto& [rect, color] : shown[i].folded) hides.push_back(rect);
    covers.insert(covers.end(), hides.begin(), hides.end());
  }
  return shown;
}

void CopyPart(SDL_Renderer* renderer, const UiDraw& d, const SDL_Rect& p, SDL_BlendMode mode) {
  const SDL_Rect from{p.x - d.rect.x + d.source.x, p.y - d.rect.y + d.source.y, p.w, p.h};
  SDL_SetTextureBlendMode(d.texture, mode);
  SDL_RenderCopy(renderer, d.texture, &from, &p);
}

// An exact copy's part: its cores copied as they are, the rest blended.
void CopyVisible(SDL_Renderer* renderer, const UiDraw& d, const SDL_Rect& part) {
  std::vector<SDL_Rect> rest{part}, next;
  for (const SDL_Rect& core : d.cores) {
    if (Empty(core)) continue;
    next.clear();
    for (const SDL_Rect& p : rest) {
      const SDL_Rect solid = Intersection(p, core);
      if (Empty(solid)) {
        next.push_back(p);
        continue;
      }
      CopyPart(renderer, d, solid, SDL_BLENDMODE_NONE);
      Subtract(p, core, next);
    }
    rest.swap(next);
  }
  for (const SDL_Rect& p : rest) CopyPart(renderer, d, p, SDL_BLENDMODE_BLEND);
}

}  // namespace

SDL_Rect WholePixels(const ScreenRect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

std::vector<SDL_Rect> Uncovered(const SDL_Rect& r, const std::vector<SDL_Rect>& covers, const SDL_Rect& bounds,
                                bool wholeRows) {
  std::vector<SDL_Rect> parts;
  const SDL_Rect inside = Intersection(r, bounds);
  if (Empty(inside)) return parts;
  parts.push_back(inside);
  std::vector<SDL_Rect> next;
  for (const SDL_Rect& cover : covers) {
    if (parts.empty() || parts.size() > kMaxParts) break;
    next.clear();
    for (const SDL_Rect& p : parts) {
      if (wholeRows && (cover.x > p.x || cover.x + cover.w < p.x + p.w)) next.push_back(p);
      else Subtract(p, cover, next);
    }
    parts.swap(next);
  }
  return parts;
}

std::optional<SDL_Rect> ShowsThrough(const std::vector<UiDraw>& draws, const SDL_Rect& screen) {
  std::vector<SDL_Rect> covers;
  for (const UiDraw& d : draws) AddCores(d, screen, covers);
  const std::vector<SDL_Rect> parts = Uncovered(screen, covers, screen);
  if (parts.empty()) return std::nullopt;
  SDL_Rect box = parts.front();
  for (const SDL_Rect& p : parts) SDL_UnionRect(&box, &p, &box);
  return box;
}

void PaintWorldUnder(SDL_Renderer* renderer, const std::vector<UiDraw>& draws, const SDL_Rect& screen,
                     const std::function<void()>& paintWorld) {
  // An empty clip would switch clipping off, so a hidden world is clipped to one pixel that the
  // UI paints over anyway.
  const SDL_Rect clip = ShowsThrough(draws, screen).value_or(SDL_Rect{screen.x, screen.y, 1, 1});
  const bool whole = clip.x == screen.x && clip.y == screen.y && clip.w == screen.w && clip.h == screen.h;
  if (!whole) SDL_RenderSetClipRect(renderer, &clip);
  paintWorld();
  if (!whole) SDL_RenderSetClipRect(renderer, nullptr);
}

void PaintDraws(SDL_Renderer* renderer, const std::vector<UiDraw>& draws, const SDL_Rect& screen) {
  const std::vector<Visible> shown = VisibleParts(draws, screen);
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const UiDraw& d = draws[i];
    const std::vector<SDL_Rect>& parts = shown[i].parts;
    if (!shown[i].folded.empty()) {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      for (const auto& [rect, color] : shown[i].folded) {
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
        SDL_RenderFillRect(renderer, &rect);
      }
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    if (parts.empty()) continue;
    switch (d.kind) {
      case UiDraw::Kind::Fill:
        // An opaque fill is the same pixels whether it blends or not, and a plain fill is many
        // times faster in software.
        SDL_SetRenderDrawBlendMode(renderer, d.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, d.color.r, d.color.g, d.color.b, d.color.a);
        SDL_RenderFillRects(renderer, parts.data(), static_cast<int>(parts.size()));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        break;
      case UiDraw::Kind::Copy:
        SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
        SDL_SetTextureAlphaMod(d.texture, d.color.a);
        if (!d.exact) {
          SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
          SDL_RenderCopy(renderer, d.texture, nullptr, &d.rect);
          break;
        }
        for (const SDL_Rect& p : parts) CopyVisible(renderer, d, p);
        break;
      case UiDraw::Kind::Map:
        if (const engine::Engine* e = engine::Engine::TryCurrent()) PaintMap(renderer, *e, *d.map, d.area);
        break;
    }
  }
}

}  // namespace frontend
