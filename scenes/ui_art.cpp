/*
 * Draws pictures by asking a colour function for points of a unit square and averaging the answers
 * into packed pixels. Each emblem or face is such a function, built from distances or the star
 * test and handed to Rasterise, while LockedFace combines two finished pictures pixel by pixel.
 * Results stay in function-local statics, so the first request pays for the drawing and later ones
 * get the same sprite. Copy a returned sprite before changing it, since others hold it too.
 */
#include "scenes/ui_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <utility>

namespace rescue::scenes::art {

namespace {

constexpr int kEmblemPixels = 64;
constexpr int kSamples = 4;  // per axis and pixel: edges are smoothed from 16 samples
constexpr engine::Color kGold{1, 0.8f, 0.18f, 1};
constexpr engine::Color kGoldDark{0.78f, 0.52f, 0.08f, 1};

// The colour a shape has at a point of the unit square (0..1 each way, y down), or clear.
using Paint = std::function<engine::Color(float u, float v)>;

// Packs red into the top byte, then green, blue and alpha; PixelAt unpacks in the same order, so
// change both together. Channels are clamped first: 1.2 gives 255, and 0.5 rounds up to 128.
std::uint32_t Pack(engine::Color c) {
  auto byte = [](float f) { return static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// Averages the samples of each pixel, weighting colours by their cover so edges fade out
// rather than darken.
std::shared_ptr<engine::Sprite> Rasterise(std::string name, int width, int height, const Paint& paint) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = std::move(name);
  sprite->width = width;
  sprite->height = height;
  sprite->pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      engine::Color sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit in the middle of their sub-cells: at 0.125, 0.375, 0.625 and 0.875 of the
          // pixel's width.
          const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(width);
          const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(height);
          const engine::Color c = paint(u, v);
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
      engine::Color out{0, 0, 0, 0};
      // Colour is divided by the summed alpha, but alpha by all 16 samples: a pixel with 8 opaque
      // gold samples stays pure gold at alpha 0.5. A fully clear pixel skips the division by zero.
      if (sum.a > 0) out = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / (kSamples * kSamples)};
      sprite->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = Pack(out);
    }
  return sprite;
}

// Distance from (x, y) to a rounded rectangle centred at the origin with half sizes (hx, hy):
// negative inside.
float RoundedBoxDistance(float x, float y, float hx, float hy, float r) {
  // Measures to a box shrunk by r, then takes r off again, which rounds the corners. With hx = hy
  // = 10 and r = 2, the point (10, 10) gives q = (2, 2) and 2.83 - 2 = 0.83, so the sharp corner
  // lies outside.
  const float qx = std::fabs(x) - (hx - r), qy = std::fabs(y) - (hy - r);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

bool InStar(float x, float y, float outer, float inner) {
  // Even-odd test against the ten corners, the first point straight up.
  constexpr int kCorners = 10;
  float px[kCorners], py[kCorners];
  for (int i = 0; i < kCorners; ++i) {
    // Corners are 36 degrees apart, even ones on the outer radius and odd ones on the inner. As y
    // points down, -90 degrees is straight up.
    const float angle = -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
    const float r = i % 2 == 0 ? outer : inner;
    px[i] = r * std::cos(angle);
    py[i] = r * std::sin(angle);
  }
  bool in = false;
  // j trails i by one corner and starts at the last, so the closing edge is tested too. The first
  // condition rejects level edges, which keeps the division by py[j] - py[i] away from zero.
  for (int i = 0, j = kCorners - 1; i < kCorners; j = i++)
    if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) in = !in;
  return in;
}

// The slot is a reference into the caller's static storage, so what make returns stays there for
// later calls.
template <typename Make>
std::shared_ptr<engine::Sprite> Once(std::shared_ptr<engine::Sprite>& slot, Make make) {
  if (!slot) slot = make();
  return slot;
}

}  // namespace

std::shared_ptr<engine::Sprite> Face(engine::Vec2 size, float radius) {
  static std::map<std::pair<int, int>, std::map<int, std::shared_ptr<engine::Sprite>>> made;
  const int w = std::max(4, static_cast<int>(std::lround(size.x)));
  const int h = std::max(4, static_cast<int>(std::lround(size.y)));
  // Half the shorter side is the largest radius that fits: a 300 by 40 face asked for radius 30
  // gets 20, and its ends become half circles.
  const float r = std::clamp(radius, 0.0f, static_cast<float>(std::min(w, h)) / 2);
  auto& slot = made[{w, h}][static_cast<int>(std::lround(r))];
  return Once(slot, [&] {
    const float hx = static_cast<float>(w) / 2, hy = static_cast<float>(h) / 2;
    return Rasterise("face", w, h, [=](float u, float v) -> engine::Color {
      // Scaling u and v back to canvas units, measured from the centre, keeps the rim two units
      // wide whatever the face's size.
      const float d = RoundedBoxDistance(u * static_cast<float>(w) - hx, v * static_cast<float>(h) - hy, hx, hy, r);
      if (d > 0) return engine::Color::Clear();
      // A two-unit rim a little darker, and a soft light towards the top.
      const float light = 1 - 0.12f * v;
      return d > -2 ? engine::Color{0.7f, 0.7f, 0.7f, 1} : engine::Color{light, light, light, 1};
    });
  });
}

std::shared_ptr<engine::Sprite> Star() {
  static std::shared_ptr<engine::Sprite> made;
  return Once(made, [] {
    return Rasterise("star", kEmblemPixels, kEmblemPixels, [](float u, float v) -> engine::Color {
      // The top point reaches 0.48 above the centre, the lower ones only about 0.39 below it, so
      // the centre sits slightly under the middle to even out the margins.
      const float x = u - 0.5f, y = v - 0.53f;
      if (!InStar(x, y, 0.48f, 0.2f)) return engine::Color::Clear();
      return InStar(x, y, 0.4f, 0.165f) ? kGold : kGoldDark;
    });
  });
}

std::shared_ptr<engine::Sprite> Coin() {
  static std::shared_ptr<engine::Sprite> made;
  return Once(made, [] {
    return Rasterise("coin", kEmblemPixels, kEmblemPixels, [](float u, float v) -> engine::Color {
      const float d = std::hypot(u - 0.5f, v - 0.5f);
      if (d > 0.48f) return engine::Color::Clear();
      if (d > 0.4f) return kGoldDark;
      const bool bar = std::fabs(u - 0.5f) < 0.06f && std::fabs(v - 0.5f) < 0.26f;
      return bar ? kGoldDark : kGold;
    });
  });
}

std::shared_ptr<engine::Sprite> Lock() {
  static std::shared_ptr<engine::Sprite> made;
  return Once(made, [] {
    constexpr engine::Color kSteel{0.78f, 0.8f, 0.84f, 1};
    constexpr engine::Color kBody{0.55f, 0.58f, 0.64f, 1};
    constexpr engine::Color kHole{0.12f, 0.13f, 0.16f, 1};
    return Rasterise("lock", kEmblemPixels, kEmblemPixels, [=](float u, float v) -> engine::Color {
      // Body: the lower part, with rounded corners.
      if (RoundedBoxDistance(u - 0.5f, v - 0.68f, 0.34f, 0.26f, 0.06f) <= 0) {
        const bool hole = std::hypot(u - 0.5f, v - 0.63f) < 0.07f || (std::fabs(u - 0.5f) < 0.03f && v > 0.63f && v < 0.8f);
        return hole ? kHole : kBody;
      }
      // Shackle: a ring's upper half and its two legs down into the body.
      const float d = std::hypot(u - 0.5f, v - 0.36f);
      const bool ring = d > 0.14f && d < 0.22f && v <= 0.36f;
      // The legs are centred 0.18 to either side, the middle of the ring's band, and run to 0.45;
      // the body starts at 0.42, so no gap shows between them.
      const bool legs = v > 0.36f && v < 0.45f && std::fabs(std::fabs(u - 0.5f) - 0.18f) < 0.04f;
      return ring || legs ? kSteel : engine::Color::Clear();
    });
  });
}

std::shared_ptr<engine::Sprite> LockedFace(engine::Vec2 size, float radius) {
  static std::map<std::pair<int, int>, std::shared_ptr<engine::Sprite>> made;
  const std::shared_ptr<engine::Sprite> face = Face(size, radius);
  auto& slot = made[{face->width, face->height}];
  return Once(slot, [&] {
    // The plain face is shared with other buttons, so the padlock is drawn into a copy.
    auto sprite = std::make_shared<engine::Sprite>(*face);
    sprite->name = "locked";
    const std::shared_ptr<engine::Sprite> lock = Lock();
    // Whole-number arithmetic: a 100 by 80 face gets a padlock 48 wide, starting at x = 26 and y =
    // 16.
    const int side = std::min(sprite->width, sprite->height) * 3 / 5;
    const int left = (sprite->width - side) / 2, top = (sprite->height - side) / 2;
    for (int y = 0; y < sprite->height; ++y)
      for (int x = 0; x < sprite->width; ++x) {
        engine::Color base = PixelAt(*sprite, x, y);
        base = {base.r * 0.42f, base.g * 0.44f, base.b * 0.5f, base.a};
        if (x >= left && x < left + side && y >= top && y < top + side) {
          // Takes the nearest lower source pixel: with side 48 and a 64-pixel lock, offset 47
          // reads pixel 62, so the index stays inside the picture.
          const engine::Color l = PixelAt(*lock, (x - left) * lock->width / side, (y - top) * lock->height / side);
          // Blends by the padlock's alpha but keeps the face's own, so the rounded outline is
          // unchanged.
          base = {base.r + (l.r - base.r) * l.a, base.g + (l.g - base.g) * l.a, base.b + (l.b - base.b) * l.a, base.a};
        }
        sprite->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(sprite->width) + static_cast<std::size_t>(x)] =
            Pack(base);
      }
    return sprite;
  });
}

engine::Color PixelAt(const engine::Sprite& sprite, int x, int y) {
  if (x < 0 || y < 0 || x >= sprite.width || y >= sprite.height) return engine::Color::Clear();
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(sprite.width) + static_cast<std::size_t>(x);
  // Covers a sprite whose pixel list is shorter than its width times height, such as one with no
  // pixels.
  if (i >= sprite.pixels.size()) return engine::Color::Clear();
  const std::uint32_t p = sprite.pixels[i];
  auto f = [](std::uint32_t b) { return static_cast<float>(b & 0xff) / 255.0f; };
  return {f(p >> 24), f(p >> 16), f(p >> 8), f(p)};
}

}  // namespace rescue::scenes::art
