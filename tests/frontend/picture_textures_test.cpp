// Pictures kept tinted and sized as drawn look as SDL's own tinted, scaled copy of the sprite
// does; their solid cores are solid; a sprite drawn in too many colours at once falls back to
// SDL's tinting. Texts: the ink rect holds every inked pixel, and a text kept in its colour looks
// as the white text tinted by SDL.
#include "frontend/picture_textures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "frontend/text_cache.h"

namespace frontend {
namespace {

constexpr int kWidth = 200, kHeight = 120;

struct Canvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  Canvas() {
    SDL_SetRenderDrawColor(renderer, 30, 60, 90, 255);
    SDL_RenderClear(renderer);
  }
  ~Canvas() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  std::uint32_t At(int x, int y) const {
    return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
  }
  // The largest difference of a colour channel between the two pictures.
  int MostApart(const Canvas& other) const {
    int most = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        for (int shift : {0, 8, 16})
          most = std::max(most, std::abs(static_cast<int>((At(x, y) >> shift) & 0xff) -
                                         static_cast<int>((other.At(x, y) >> shift) & 0xff)));
    return most;
  }
};

// A 40 x 30 sprite: a white face with soft clear corners and a darker rim, 0xRRGGBBAA.
std::shared_ptr<engine::Sprite> FaceSprite() {
  auto s = std::make_shared<engine::Sprite>();
  s->name = "face";
  s->width = 40;
  s->height = 30;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const int dx = std::max({5 - x, x - 34, 0}), dy = std::max({5 - y, y - 24, 0});
      std::uint32_t a = 255;
      if (dx > 0 && dy > 0) a = dx * dx + dy * dy > 25 ? 0 : dx * dx + dy * dy > 12 ? 100 : 255;
      const std::uint32_t v = (x == 0 || y == 0 || x == 39 || y == 29) ? 170 : 250 - y;
      s->pixels.push_back(v << 24 | v << 16 | v << 8 | a);
    }
  return s;
}

// The sprite as SDL itself scales and tints it: its pixels in a texture of the same layout.
void CopyAsSdlWould(SDL_Renderer* r, const engine::Sprite& s, SDL_Color tint, const SDL_Rect& to) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, s.width, s.height);
  SDL_UpdateTexture(t, nullptr, s.pixels.data(), s.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  SDL_RenderCopy(r, t, nullptr, &to);
  SDL_DestroyTexture(t);
}

void CopyReady(SDL_Renderer* r, const ReadyPicture& p, const SDL_Rect& to) {
  SDL_SetTextureColorMod(p.texture, p.modulation.r, p.modulation.g, p.modulation.b);
  SDL_SetTextureAlphaMod(p.texture, p.modulation.a);
  SDL_RenderCopy(r, p.texture, nullptr, &to);
}

TEST(PictureTexturesTest, TintedAndSizedAsDrawnLooksAsSdlsOwnCopy) {
  const auto sprite = FaceSprite();
  struct Case {
    SDL_Color tint;
    SDL_Rect to;
  };
  for (const Case& c : {Case{{255, 255, 255, 255}, {10, 10, 40, 30}}, Case{{56, 115, 191, 255}, {5, 7, 130, 71}},
                        Case{{235, 158, 26, 140}, {20, 30, 27, 19}}}) {
    Canvas sdl, ready;
    ASSERT_TRUE(sdl.renderer && ready.renderer) << SDL_GetError();
    CopyAsSdlWould(sdl.renderer, *sprite, c.tint, c.to);
    PictureTextures pictures(ready.renderer);
    const ReadyPicture p = pictures.For(sprite, c.tint, c.to.w, c.to.h);
    ASSERT_TRUE(p.texture);
    EXPECT_TRUE(p.exact);
    CopyReady(ready.renderer, p, c.to);
    // The samples and products are SDL's; only the rounding of the blend at soft edges differs.
    EXPECT_LE(sdl.MostApart(ready), 2) << "tint alpha " << int(c.tint.a) << ", " << c.to.w << "x" << c.to.h;

    int w = 0, h = 0;
    SDL_QueryTexture(p.texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, c.to.w);
    EXPECT_EQ(h, c.to.h);
    if (c.tint.a < 255) {
      EXPECT_EQ(p.cores[0].w * p.cores[0].h + p.cores[1].w * p.cores[1].h, 0) << "a see-through tint has no solid core";
      continue;
    }
    for (const SDL_Rect& core : p.cores) EXPECT_GT(core.w * core.h, w * h / 3) << "the middle of a face is solid";
    // Painted again over a different ground, a core shows no trace of it.
    std::vector<std::uint32_t> onBlue;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) onBlue.push_back(ready.At(x, y));
    SDL_SetRenderDrawColor(ready.renderer, 250, 0, 0, 255);
    SDL_RenderClear(ready.renderer);
    CopyReady(ready.renderer, p, c.to);
    for (const SDL_Rect& core : p.cores)
      for (int y = c.to.y + core.y; y < c.to.y + core.y + core.h; ++y)
        for (int x = c.to.x + core.x; x < c.to.x + core.x + core.w; ++x)
          ASSERT_EQ(ready.At(x, y) & 0xffffff, onBlue[static_cast<std::size_t>(y) * kWidth + x] & 0xffffff)
              << "core pixel " << x << "," << y << " lets the ground through";
  }
}

TEST(PictureTexturesTest, ASpriteInTooManyColoursAtOnceIsTintedBySdl) {
  Canvas canvas;
  PictureTextures pictures(canvas.renderer);
  const auto sprite = FaceSprite();
  std::vector<ReadyPicture> seen;
  for (Uint8 a = 200; a < 212; ++a) seen.push_back(pictures.For(sprite, {255, 255, 255, a}, 40, 30));
  EXPECT_EQ(seen.front().modulation.a, 255) << "the first colours are kept in the pixels";
  EXPECT_EQ(seen.back().modulation.a, 211) << "then SDL tints the plain picture";
  EXPECT_EQ(pictures.For(sprite, {255, 255, 255, 200}, 40, 30).texture, seen.front().texture) << "kept colours stay";

  auto empty = std::make_shared<engine::Sprite>();
  EXPECT_FALSE(pictures.For(empty, {255, 255, 255, 255}, 10, 10).texture) << "no pixels: painted as its colour";
}

TEST(TextCacheTest, InkHoldsEveryInkedPixelAndAColouredTextLooksAsSdlTintsIt) {
  Canvas sdl, kept;
  TextCache texts(kept.renderer, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  if (!texts.available()) GTEST_SKIP() << "no fonts";
  TextRequest request;
  request.text = "PLAY";
  request.pixelSize = 28;
  request.wrapWidth = 180;  // wider than the word: the texture is mostly clear
  const auto rendered = texts.Get(request);
  ASSERT_TRUE(rendered);
  EXPECT_LT(rendered->ink.w, rendered->width / 2);

  const SDL_Color ink{255, 214, 80, 230};
  const SDL_Rect to{8, 20, rendered->width, rendered->height};
  // SDL's tint of the whole white texture on one picture, the text kept in its colour on the other.
  TextCache sdlTexts(sdl.renderer, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  const auto white = sdlTexts.Get(request);
  ASSERT_TRUE(white);
  SDL_SetTextureColorMod(white->texture, ink.r, ink.g, ink.b);
  SDL_SetTextureAlphaMod(white->texture, ink.a);
  SDL_RenderCopy(sdl.renderer, white->texture, nullptr, &to);
  texts.Draw(*rendered, static_cast<float>(to.x), static_cast<float>(to.y), ink);
  EXPECT_LE(sdl.MostApart(kept), 2);
  EXPECT_NE(texts.Inked(*rendered, ink).texture, rendered->texture) << "the colour is kept in a texture of its own";
}

}  // namespace
}  // namespace frontend
