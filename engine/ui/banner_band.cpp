/*
 * Splits the canvas between a banner band and the content beside it. Set stores one shared slot,
 * and the rectangles are worked out from it on each call. ContentRect is the space really left,
 * LayoutRect the space content is laid out for, and FromLayout maps the second onto the first.
 */
#include "engine/ui/banner_band.h"

#include <algorithm>

#include "engine/ui/ui.h"

namespace engine {

namespace {
std::optional<BannerSlot>& Slot() {
  static std::optional<BannerSlot> slot;
  return slot;
}
float HeightOf(const BannerSlot& slot) { return std::clamp(slot.height, 0.0f, kCanvasHeight); }

std::uint64_t bandVersion = 1;
}  // namespace

void BannerBand::Set(std::optional<BannerSlot> slot) {
  Slot() = slot;
  // Raised even when the new slot equals the old one.
  ++bandVersion;
}
std::uint64_t BannerBand::version() { return bandVersion; }
const std::optional<BannerSlot>& BannerBand::Current() { return Slot(); }

Rect BannerBand::BandRect(const BannerSlot& slot) {
  const float h = HeightOf(slot);
  return {0, slot.edge == BandEdge::Top ? 0 : kCanvasHeight - h, kCanvasWidth, h};
}

Rect BannerBand::BannerRect(const BannerSlot& slot) {
  const Rect band = BandRect(slot);
  const float w = slot.width <= 0 ? kCanvasWidth : std::min(slot.width, kCanvasWidth);
  float x = (kCanvasWidth - w) / 2;
  if (slot.align == BandAlign::Left) x = 0;
  if (slot.align == BandAlign::Right) x = kCanvasWidth - w;
  return {x, band.y, w, band.height};
}

Rect BannerBand::ContentRect() {
  const std::optional<BannerSlot>& slot = Slot();
  if (!slot) return {0, 0, kCanvasWidth, kCanvasHeight};
  const float h = HeightOf(*slot);
  return {0, slot->edge == BandEdge::Top ? h : 0, kCanvasWidth, kCanvasHeight - h};
}

Rect BannerBand::LayoutRect() {
  const std::optional<BannerSlot>& slot = Slot();
  // Up to kTallestStrip the layout shrinks with the band; past that it stays fixed and LayoutScale
  // drops below 1.
  if (!slot || HeightOf(*slot) <= kTallestStrip) return ContentRect();
  return {0, slot->edge == BandEdge::Top ? kTallestStrip : 0, kCanvasWidth, kCanvasHeight - kTallestStrip};
}

float BannerBand::LayoutScale() {
  const Rect layout = LayoutRect();
  return layout.height > 0 ? ContentRect().height / layout.height : 1;
}

Rect BannerBand::FromLayout(const Rect& r) {
  const float s = LayoutScale();
  if (s == 1) return r;
  const Rect layout = LayoutRect(), content = ContentRect();
  // Both axes shrink by the same factor, so the narrower result is centred: at scale 0.9, a
  // twentieth of the width stays free on each side.
  const float left = content.x + (content.width - layout.width * s) / 2;
  return {left + (r.x - layout.x) * s, content.y + (r.y - layout.y) * s, r.width * s, r.height * s};
}

}  // namespace engine
