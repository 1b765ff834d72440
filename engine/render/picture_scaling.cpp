/*
 * Shrinks a picture in one pass from top to bottom. Both sides are first mapped to kept indices;
 * then the source rows of one kept row are added up in a single line of sums, which is averaged
 * and cleared for the next. The texture changes only at the end, so the source stays readable
 * throughout.
 */
#include "engine/render/picture_scaling.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

namespace {

// For each source index along one side, the kept index it falls into.
std::vector<int> Buckets(int from, int to) {
  std::vector<int> bucket(static_cast<std::size_t>(from));
  // From 5 to 2 the indices become 0, 0, 0, 1, 1. They never fall, and with `to` no larger than
  // `from` no kept index is left out. The product is 64-bit so that it cannot overflow an int.
  for (int i = 0; i < from; ++i) bucket[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<long long>(i) * to / from);
  return bucket;
}

// One pixel adds up to 255 * 255 = 65025 to a colour, so 32 bits could overflow after some 66000
// pixels.
struct Sum {
  std::uint64_t r = 0, g = 0, b = 0, a = 0, count = 0;
};

}  // namespace

void ScaleDownToFit(Texture& texture, int maxWidth, int maxHeight) {
  const int w = texture.width, h = texture.height;
  if (w <= 0 || h <= 0 || texture.pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
  const int keptW = maxWidth > 0 && w > maxWidth ? maxWidth : w;
  const int keptH = maxHeight > 0 && h > maxHeight ? maxHeight : h;
  if (keptW == w && keptH == h) return;

  const std::vector<int> column = Buckets(w, keptW);
  const std::vector<int> row = Buckets(h, keptH);
  std::vector<std::uint32_t> kept(static_cast<std::size_t>(keptW) * static_cast<std::size_t>(keptH));
  std::vector<Sum> sums(static_cast<std::size_t>(keptW));
  // Carries on across kept rows, which works because `row` never decreases.
  int y = 0;
  for (int out = 0; out < keptH; ++out) {
    sums.assign(sums.size(), Sum{});
    for (; y < h && row[static_cast<std::size_t>(y)] == out; ++y) {
      const std::uint32_t* line = &texture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = line[x];
        const std::uint64_t a = p & 0xFF;
        Sum& s = sums[static_cast<std::size_t>(column[static_cast<std::size_t>(x)])];
        s.r += (p >> 24) * a;
        s.g += ((p >> 16) & 0xFF) * a;
        s.b += ((p >> 8) & 0xFF) * a;
        s.a += a;
        ++s.count;
      }
    }
    std::uint32_t* target = &kept[static_cast<std::size_t>(out) * static_cast<std::size_t>(keptW)];
    for (int x = 0; x < keptW; ++x) {
      const Sum& s = sums[static_cast<std::size_t>(x)];
      // Wholly clear pixels have no colour to average, and dividing by their alpha sum would be a
      // division by zero.
      if (s.count == 0 || s.a == 0) {
        target[x] = 0;
        continue;
      }
      // Rounded to the nearest value.
      const auto colour = [&](std::uint64_t weighted) { return static_cast<std::uint32_t>((weighted + s.a / 2) / s.a); };
      // Alpha is divided by the pixel count, colours by the alpha sum: an opaque red pixel and a
      // clear one give red 255 and alpha (255 + 1) / 2 = 128.
      const auto alpha = static_cast<std::uint32_t>((s.a + s.count / 2) / s.count);
      target[x] = (colour(s.r) << 24) | (colour(s.g) << 16) | (colour(s.b) << 8) | alpha;
    }
  }
  texture.width = keptW;
  texture.height = keptH;
  texture.pixels = std::move(kept);
}

}  // namespace engine
