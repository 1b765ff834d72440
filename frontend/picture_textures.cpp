/*
 * Keeps SDL textures for sprites from frame to frame, keyed by the sprite's address. For gets a
 * valid entry from EntryFor, then returns a variant with the wanted size and tint baked in, making
 * it on first use; when the entry is full or the texture cannot be made, it falls back to the one
 * from Plain. EndFrame belongs at the end of every frame: it drops what has gone unused and
 * advances the counter that lastUsed is measured against. Entries and variants hold raw texture
 * pointers, so a texture must be destroyed before its record is erased.
 */
#include "frontend/picture_textures.h"

#include <algorithm>

#include "engine/app/log.h"

namespace frontend {

namespace {
// Counted in EndFrame calls: about ten seconds at 60 frames a second.
constexpr std::uint64_t kKeepFrames = 600;
// Limits a sprite's own sides, where more makes it unusable, and the requested size, which is
// clamped to it.
constexpr int kMaxSide = 8192;
// Sizes and colours kept per sprite; past this the sprite is being animated and SDL tints it.
constexpr std::size_t kMaxVariants = 6;

bool SameTint(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Rotates alpha from the low byte to the high one: 0x11223344 becomes 0x44112233.
std::uint32_t ToArgb(std::uint32_t rgba) { return (rgba >> 8) | (rgba << 24); }

// The sprite's pixels at width x height as ARGB, each taken as SDL's nearest-pixel scaling takes
// it (the middle of each destination pixel, in 16.16 steps) and multiplied by the tint as SDL's
// colour and alpha modulation does.
std::vector<std::uint32_t> Tinted(const std::uint32_t* source, int sourceWidth, int sourceHeight, int width,
                                  int height, SDL_Color tint) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Width and height must be at least 1, which For ensures by clamping. Scaling 4 columns to 8
  // gives a step of 0.5 starting at 0.25, so the source columns read are 0, 0, 1, 1, 2, 2, 3, 3.
  // The step is rounded down, so the last position stays inside the source.
  const std::uint64_t stepX = (static_cast<std::uint64_t>(sourceWidth) << 16) / static_cast<std::uint64_t>(width);
  const std::uint64_t stepY = (static_cast<std::uint64_t>(sourceHeight) << 16) / static_cast<std::uint64_t>(height);
  std::uint64_t posY = stepY / 2;
  std::uint32_t* to = out.data();
  for (int y = 0; y < height; ++y, posY += stepY) {
    const std::uint32_t* row = source + (posY >> 16) * static_cast<std::uint64_t>(sourceWidth);
    std::uint64_t posX = stepX / 2;
    for (int x = 0; x < width; ++x, posX += stepX) {
      const std::uint32_t p = row[posX >> 16];
      // Each product is at most 255 * 255 and the division drops the fraction: 200 tinted by 128
      // gives 100, and a tint of 255 changes nothing.
      const std::uint32_t r = (p >> 24) * tint.r / 255, g = ((p >> 16) & 0xff) * tint.g / 255,
                          b = ((p >> 8) & 0xff) * tint.b / 255, a = (p & 0xff) * tint.a / 255;
      *to++ = a << 24 | r << 16 | g << 8 | b;
    }
  }
  return out;
}

bool Solid(const std::vector<std::uint32_t>& argb, int width, int x, int y) {
  return (argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >> 24) == 255;
}

// The band of whole rows through the middle that is solid over the middle row's solid run, and
// the band of whole columns likewise: for a rounded face, all of it but the corners.
std::array<SDL_Rect, 2> SolidCores(const std::vector<std::uint32_t>& argb, int width, int height) {
  std::array<SDL_Rect, 2> cores{};
  const int cx = width / 2, cy = height / 2;
  // A see-through middle pixel means no run to grow from, so both cores stay empty.
  if (!Solid(argb, width, cx, cy)) return cores;
  // Right and bottom are one past the last solid pixel, so the widths below are plain differences.
  int left = cx, right = cx + 1, top = cy, bottom = cy + 1;
  while (left > 0 && Solid(argb, width, left - 1, cy)) --left;
  while (right < width && Solid(argb, width, right, cy)) ++right;
  while (top > 0 && Solid(argb, width, cx, top - 1)) --top;
  while (bottom < height && Solid(argb, width, cx, bottom)) ++bottom;
  auto rowSolid = [&](int y) {
    for (int x = left; x < right; ++x)
      if (!Solid(argb, width, x, y)) return false;
    return true;
  };
  auto columnSolid = [&](int x) {
    for (int y = top; y < bottom; ++y)
      if (!Solid(argb, width, x, y)) return false;
    return true;
  };
  // The middle row and column are already known to be solid over their runs, so each band starts
  // one wide and grows outwards. A 10 x 10 face lacking only its four corner pixels gives {0, 1,
  // 10, 8} and {1, 0, 8, 10}.
  int rowTop = cy, rowBottom = cy + 1, columnLeft = cx, columnRight = cx + 1;
  while (rowTop > 0 && rowSolid(rowTop - 1)) --rowTop;
  while (rowBottom < height && rowSolid(rowBottom)) ++rowBottom;
  while (columnLeft > 0 && columnSolid(columnLeft - 1)) --columnLeft;
  while (columnRight < width && columnSolid(columnRight)) ++columnRight;
  cores[0] = {left, rowTop, right - left, rowBottom - rowTop};
  cores[1] = {columnLeft, top, columnRight - columnLeft, bottom - top};
  return cores;
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const std::uint32_t* argb, int width, int height) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  // The pitch is in bytes, four to a pixel. A failed upload destroys the texture, so callers get
  // either a filled one or null.
  if (t && SDL_UpdateTexture(t, nullptr, argb, width * 4) != 0) {
    SDL_DestroyTexture(t);
    t = nullptr;
  }
  return t;
}
}  // namespace

// The renderer must still exist here, because destroying an SDL renderer frees its textures too.
PictureTextures::~PictureTextures() {
  for (auto& [key, e] : entries_) Release(e);
}

void PictureTextures::Release(Entry& e) {
  if (e.plain) SDL_DestroyTexture(e.plain);
  e.plain = nullptr;
  for (Variant& v : e.variants)
    if (v.texture) SDL_DestroyTexture(v.texture);
  e.variants.clear();
}

// Needs a non-null sprite, which EntryFor checks first. It compares the buffer's address and size,
// not its contents, so pixels changed in place still match.
bool PictureTextures::Matches(const Entry& e, const std::shared_ptr<engine::Sprite>& sprite) const {
  const std::vector<std::uint32_t>* pixels = sprite->shownPixels();
  return e.owner.lock() == sprite && pixels && e.data == pixels->data() && e.count == pixels->size() &&
         e.width == sprite->width && e.height == sprite->height;
}

PictureTextures::Entry* PictureTextures::EntryFor(const std::shared_ptr<engine::Sprite>& sprite) {
  const std::vector<std::uint32_t>* pixels = sprite ? sprite->shownPixels() : nullptr;
  if (!pixels) return nullptr;
  auto it = entries_.find(sprite.get());
  if (it != entries_.end() && Matches(it->second, sprite)) return &it->second;
  // The address now belongs to another sprite, or the pixels were replaced. Entry has no
  // destructor that frees textures, so Release has to come before the erase.
  if (it != entries_.end()) {
    Release(it->second);
    entries_.erase(it);
  }
  Entry e;
  e.owner = sprite;
  e.data = pixels->data();
  e.count = pixels->size();
  e.width = sprite->width;
  e.height = sprite->height;
  // The count must equal width times height, 4096 for 64 x 64, because Tinted and Plain read the
  // buffer by these sizes without further checks.
  e.usable = e.width > 0 && e.height > 0 && e.width <= kMaxSide && e.height <= kMaxSide &&
             e.count == static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height);
  if (!e.usable) {
    // Remembered as unusable so that the warning comes once per picture, not once per frame.
    engine::Log::Warning("Sprite " + sprite->name + " has " + std::to_string(e.count) + " pixels for " +
                         std::to_string(e.width) + "x" + std::to_string(e.height) + "; drawn as its colour");
  }
  // Pointers to elements of an unordered_map survive later insertions, so this one holds until the
  // entry is erased.
  return &(entries_[sprite.get()] = std::move(e));
}

SDL_Texture* PictureTextures::Plain(Entry& e, const engine::Sprite& sprite) {
  if (e.plain) return e.plain;
  std::vector<std::uint32_t> argb(e.data, e.data + e.count);
  for (std::uint32_t& p : argb) p = ToArgb(p);
  e.plain = MakeTexture(renderer_, argb.data(), e.width, e.height);
  if (!e.plain) {
    engine::Log::Warning("Could not make a texture for sprite " + sprite.name + ": " + SDL_GetError());
    // Ends further attempts for as long as this entry lives; For then returns no texture for the
    // sprite, whatever the size or tint.
    e.usable = false;
    return nullptr;
  }
  SDL_SetTextureBlendMode(e.plain, SDL_BLENDMODE_BLEND);
  return e.plain;
}

ReadyPicture PictureTextures::For(const std::shared_ptr<engine::Sprite>& sprite, SDL_Color tint, int width,
                                  int height) {
  Entry* e = EntryFor(sprite);
  if (!e || !e->usable) return {};
  e->lastUsed = frame_;
  // A size of zero would make Tinted divide by zero.
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  for (Variant& v : e->variants)
    if (v.width == width && v.height == height && SameTint(v.tint, tint)) {
      v.lastUsed = frame_;
      return {v.texture, true, v.cores, {255, 255, 255, 255}};
    }
  // Baking visits every destination pixel, which pays off only if the result is drawn again. With
  // six variants kept, a seventh size or tint goes to the plain texture until one goes stale.
  if (e->variants.size() < kMaxVariants) {
    Variant v;
    v.tint = tint;
    v.width = width;
    v.height = height;
    v.lastUsed = frame_;
    const std::vector<std::uint32_t> pixels = Tinted(e->data, e->width, e->height, width, height, tint);
    v.cores = SolidCores(pixels, width, height);
    v.texture = MakeTexture(renderer_, pixels.data(), width, height);
    if (v.texture) {
      SDL_SetTextureBlendMode(v.texture, SDL_BLENDMODE_BLEND);
      e->variants.push_back(v);
      return {v.texture, true, v.cores, {255, 255, 255, 255}};
    }
  }
  // Too many at once (or no room for one more texture): SDL scales and tints the plain one.
  SDL_Texture* plain = Plain(*e, *sprite);
  if (!plain) return {};
  // The tint is left to modulation here, and the cores stay empty, so the caller treats the whole
  // picture as needing blending.
  return {plain, width == e->width && height == e->height, {}, tint};
}

void PictureTextures::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    // Adding to lastUsed, not subtracting from frame_, avoids unsigned wrap-around in the first
    // 600 frames. A sprite last drawn in frame 100 goes when frame_ is 701.
    if (e.owner.expired() || e.lastUsed + kKeepFrames < frame_) {
      Release(e);
      it = entries_.erase(it);
      continue;
    }
    // A size or colour not drawn for a while makes room for new ones.
    std::erase_if(e.variants, [this](const Variant& v) {
      const bool stale = v.lastUsed + kKeepFrames < frame_;
      // Destroyed inside the test because erasing a Variant does not free its texture.
      if (stale && v.texture) SDL_DestroyTexture(v.texture);
      return stale;
    });
    ++it;
  }
  // Advanced last, so that everything drawn in this frame was stamped with the number the checks
  // above used.
  ++frame_;
}

}  // namespace frontend
