// The UI's draw list painted with what later opaque pieces hide left out, against the same list
// painted piece by piece in full, pixel for pixel; the cutting of rects; and what the UI lets the
// world show through.
#include "frontend/ui_draw_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace frontend {
namespace {

constexpr int kWidth = 320, kHeight = 200;
const SDL_Rect kScreen{0, 0, kWidth, kHeight};

long Area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

bool Inside(int x, int y, const SDL_Rect& r) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

// How many of `parts` hold each pixel of the screen.
std::vector<int> CoverCount(const std::vector<SDL_Rect>& parts) {
  std::vector<int> count(static_cast<std::size_t>(kWidth) * kHeight, 0);
  for (const SDL_Rect& p : parts)
    for (int y = p.y; y < p.y + p.h; ++y)
      for (int x = p.x; x < p.x + p.w; ++x)
        if (Inside(x, y, kScreen)) ++count[static_cast<std::size_t>(y) * kWidth + x];
  return count;
}

struct CutCase {
  std::string name;
  SDL_Rect rect;
  std::vector<SDL_Rect> covers;
  bool wholeRows;
  long expectedArea;  // of what stays
};

class UncoveredTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(UncoveredTest, PartsHoldEveryUncoveredPixelOnceAndNothingElse) {
  const CutCase& c = GetParam();
  const std::vector<SDL_Rect> parts = Uncovered(c.rect, c.covers, kScreen, c.wholeRows);
  long area = 0;
  for (const SDL_Rect& p : parts) {
    EXPECT_GT(p.w, 0);
    EXPECT_GT(p.h, 0);
    area += Area(p);
  }
  EXPECT_EQ(area, c.expectedArea);
  const std::vector<int> count = CoverCount(parts);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int n = count[static_cast<std::size_t>(y) * kWidth + x];
      ASSERT_LE(n, 1) << "parts overlap at " << x << "," << y;
      if (!Inside(x, y, c.rect)) {
        ASSERT_EQ(n, 0) << "a part outside the rect at " << x << "," << y;
      }
      if (!c.wholeRows && Inside(x, y, c.rect)) {
        bool covered = false;
        for (const SDL_Rect& cover : c.covers) covered = covered || Inside(x, y, cover);
        ASSERT_EQ(n, covered ? 0 : 1) << x << "," << y;
      }
    }
  if (c.wholeRows) {
    for (const SDL_Rect& p : parts) EXPECT_EQ(p.w, std::min(c.rect.x + c.rect.w, kWidth) - std::max(c.rect.x, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, UncoveredTest,
    ::testing::Values(
        CutCase{"NoCover", {10, 10, 100, 50}, {}, false, 5000},
        CutCase{"OffTheScreenEdge", {-20, 150, 100, 100}, {}, false, 80 * 50},
        CutCase{"CoverHoldsItAll", {10, 10, 100, 50}, {{0, 0, 320, 200}}, false, 0},
        CutCase{"HoleInTheMiddle", {0, 0, 100, 100}, {{40, 40, 20, 20}}, false, 10000 - 400},
        CutCase{"OverlappingCovers", {0, 0, 100, 100}, {{0, 0, 60, 60}, {40, 40, 60, 60}}, false,
                10000 - 3600 - 3600 + 400},
        CutCase{"CoverOverTheEdge", {0, 0, 100, 100}, {{90, -10, 50, 200}}, false, 9000},
        CutCase{"WholeRowsKeepsANarrowCover", {0, 0, 320, 100}, {{40, 40, 20, 20}}, true, 32000},
        CutCase{"WholeRowsTakesAWideBand", {0, 0, 320, 100}, {{0, 20, 320, 30}, {40, 60, 20, 20}}, true, 32000 - 9600}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// A software renderer on a picture in memory.
struct Canvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  Canvas() {
    if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  ~Canvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  void Clear(SDL_Color c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer);
  }
  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      std::memcpy(&out[static_cast<std::size_t>(y) * kWidth], static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                  kWidth * 4);
    return out;
  }
};

// An ARGB texture of w x h: a face with clear, soft corners of radius 6 and a solid middle, or
// (when `ink`) clear but for a few strokes of half-covered pixels.
SDL_Texture* Picture(SDL_Renderer* r, int w, int h, std::uint32_t rgb, bool ink) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t a = 255;
      if (ink) {
        a = (x % 7 == 3 || y == h / 2) ? 128 + (x * 13 + y) % 127 : 0;
      } else {
        const int dx = std::max({6 - x, x - (w - 7), 0}), dy = std::max({6 - y, y - (h - 7), 0});
        const int d2 = dx * dx + dy * dy;
        if (dx > 0 && dy > 0) a = d2 > 36 ? 0 : d2 > 20 ? 120 : 255;
      }
      px[static_cast<std::size_t>(y) * w + x] = a << 24 | rgb;
    }
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

UiDraw Fill(SDL_Rect r, SDL_Color c) {
  UiDraw d;
  d.rect = r;
  d.color = c;
  if (c.a == 255) d.cores[0] = r;
  return d;
}

UiDraw Face(SDL_Texture* t, SDL_Rect r) {
  UiDraw d;
  d.kind = UiDraw::Kind::Copy;
  d.rect = r;
  d.texture = t;
  d.exact = true;
  d.color = {255, 255, 255, 255};
  d.cores[0] = {r.x, r.y + 6, r.w, r.h - 12};
  d.cores[1] = {r.x + 6, r.y, r.w - 12, r.h};
  return d;
}

UiDraw Ink(SDL_Texture* t, SDL_Rect r, SDL_Point source) {
  UiDraw d;
  d.kind = UiDraw::Kind::Copy;
  d.rect = r;
  d.texture = t;
  d.exact = true;
  d.source = source;
  d.color = {255, 255, 255, 255};
  return d;
}

// Every draw in order, whole and blended: what the list must look like.
void PaintInFull(SDL_Renderer* r, const std::vector<UiDraw>& draws) {
  for (const UiDraw& d : draws) {
    if (d.kind == UiDraw::Kind::Fill) {
      SDL_SetRenderDrawColor(r, d.color.r, d.color.g, d.color.b, d.color.a);
      SDL_RenderFillRect(r, &d.rect);
    } else {
      SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
      const SDL_Rect from{d.source.x, d.source.y, d.rect.w, d.rect.h};
      SDL_RenderCopy(r, d.texture, &from, &d.rect);
    }
  }
}

TEST(UiDrawListTest, LeavingOutWhatIsHiddenPaintsTheSamePixels) {
  Canvas full, planned;
  ASSERT_TRUE(full.renderer && planned.renderer) << SDL_GetError();
  const std::vector<SDL_Renderer*> both{full.renderer, planned.renderer};
  std::vector<std::vector<UiDraw>> lists(2);
  for (std::size_t i = 0; i < 2; ++i) {
    SDL_Renderer* r = both[i];
    SDL_Texture* face = Picture(r, 80, 40, 0x3a6fc0, false);
    SDL_Texture* wide = Picture(r, 200, 60, 0xe0a020, false);
    SDL_Texture* ink = Picture(r, 120, 30, 0xffffff, true);
    lists[i] = {
        // A screen under the screen on top: hidden whole.
        Fill({0, 0, 320, 180}, {200, 30, 30, 255}), Face(face, {20, 20, 80, 40}),
        // The screen on top, its buttons, a caption whose texture starts at its ink.
        Fill({0, 0, 320, 180}, {23, 28, 41, 255}), Fill({0, 0, 320, 30}, {15, 20, 31, 255}),
        Face(face, {30, 40, 80, 40}), Face(face, {200, 40, 80, 40}), Face(wide, {60, 110, 200, 60}),
        Ink(ink, {100, 120, 100, 25}, {10, 3}),
        // A dimming panel over part of it all, a picture and a button on the panel.
        Fill({10, 20, 300, 160}, {5, 8, 13, 245}), Fill({50, 30, 120, 90}, {255, 255, 255, 255}),
        Face(face, {180, 120, 80, 40}), Fill({290, 5, 20, 20}, {90, 200, 90, 160})};
  }
  full.Clear({40, 90, 40, 255});
  PaintInFull(full.renderer, lists[0]);
  planned.Clear({40, 90, 40, 255});
  PaintDraws(planned.renderer, lists[1], kScreen);
  const std::vector<std::uint32_t> a = full.Pixels(), b = planned.Pixels();
  int differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] & 0xffffff) != (b[i] & 0xffffff)) ++differ;
  EXPECT_EQ(differ, 0) << "of " << a.size() << " pixels";
}

TEST(UiDrawListTest, TheWorldShowsOnlyWhereNoOpaqueDrawCoversTheScreen) {
  // A menu screen over the canvas but for a band at the bottom, with see-through pieces on it.
  std::vector<UiDraw> draws{Fill({0, 0, 320, 180}, {23, 28, 41, 255}), Fill({0, 0, 320, 200}, {5, 8, 13, 200})};
  const auto band = ShowsThrough(draws, kScreen);
  ASSERT_TRUE(band);
  EXPECT_EQ(band->y, 180);
  EXPECT_EQ(band->h, 20);
  EXPECT_EQ(band->w, 320);

  draws.push_back(Fill({0, 170, 320, 30}, {0, 0, 0, 255}));
  EXPECT_FALSE(ShowsThrough(draws, kScreen)) << "two opaque fills hide it all";
  EXPECT_TRUE(ShowsThrough({Fill({0, 0, 320, 200}, {0, 0, 0, 254})}, kScreen)) << "a see-through fill hides nothing";
}

}  // namespace
}  // namespace frontend
