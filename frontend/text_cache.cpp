/*
 * Turns text requests into textures through SDL_ttf and keeps both the textures and the opened
 * fonts for reuse. A request is looked up by a string key, and on a miss it is rendered in white,
 * shrunk if it must fit a height, and stored with its pixels. Drawing finds the stored entry again
 * from the texture pointer, so it can make or reuse a copy in the wanted colour. A frame counter
 * ties it together: asking for a text stamps its entry, and the end of each frame sweeps out
 * entries whose stamp is too old.
 */
#include "frontend/text_cache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/app/log.h"

namespace frontend {

namespace {
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 256;
constexpr std::uint64_t kKeepFrames = 120;     // an entry unused this long is dropped
constexpr std::size_t kCrowdedEntries = 1024;  // past this, anything not drawn last frame goes
constexpr std::size_t kMaxOpenFonts = 32;
constexpr std::size_t kMaxInks = 4;  // colours kept per text; past this SDL colours it

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Must contain every request field that changes the pixels, or two different texts would share one
// entry. A regular, centred "Hi" at size 16 with no wrap or fit ends in 16/r/0/0/1 after the
// separator.
std::string KeyOf(const TextRequest& r) {
  return r.text + '\x1f' + std::to_string(r.pixelSize) + '/' + (r.bold ? 'b' : 'r') + '/' +
         std::to_string(r.wrapWidth) + '/' + std::to_string(r.fitHeight) + '/' +
         std::to_string(static_cast<int>(r.align));
}

// The smallest rect holding every pixel of an ARGB surface that is not fully clear.
SDL_Rect InkOf(const SDL_Surface* s) {
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    // The pitch counts bytes and may exceed the width times four, so the row is found in bytes
    // before the cast to pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  // x1 is still -1 when no pixel had any alpha; the empty rect then makes Draw skip the copy.
  if (x1 < 0) return {0, 0, 0, 0};
  // Both ends are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

int WrappedAlign(HAlign a) {
  switch (a) {
    case HAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case HAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case HAlign::Center: break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string regularFontPath, std::string boldFontPath)
    : renderer_(renderer), regularPath_(std::move(regularFontPath)), boldPath_(std::move(boldFontPath)) {
  if (TTF_Init() != 0) {
    engine::Log::Warning(std::string("Texts will not be drawn: SDL_ttf failed to start: ") + TTF_GetError());
    return;
  }
  ttfStarted_ = true;
  std::error_code ec;
  if (!std::filesystem::exists(regularPath_, ec)) {
    engine::Log::Warning("Texts will not be drawn: no font at " + regularPath_ + " (install fonts-dejavu-core)");
    return;
  }
  if (!std::filesystem::exists(boldPath_, ec)) {
    engine::Log::Warning("No bold font at " + boldPath_ + "; the regular one stands in");
    boldPath_ = regularPath_;
  }
  // Opening one regular font proves that the file is usable as well as present; Get refuses all
  // work while this is false.
  available_ = Font(16, false) != nullptr;
}

// Entry has no destructor, so its textures and surface are freed only through here. The reset
// leaves null pointers, which makes a second call harmless.
void TextCache::Release(Entry& e) {
  if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
  for (const Ink& ink : e.inks) SDL_DestroyTexture(ink.texture);
  if (e.pixels) SDL_FreeSurface(e.pixels);
  e = Entry{};
}

// Fonts have to be closed before TTF_Quit. The renderer must still exist at this point, because
// destroying it also destroys its textures.
TextCache::~TextCache() {
  for (auto& [key, e] : entries_) Release(e);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

// The returned pointer belongs to the cache and may be closed by a later call for another size, so
// use it at once and don't store it. Null means the font could not be opened.
TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // Rendered texts keep no link to their font, so when a window being resized has asked for many
  // sizes the open fonts can all go at once.
  if (fonts_.size() >= kMaxOpenFonts) {
    for (auto& [k, f] : fonts_)
      if (f) TTF_CloseFont(f);
    fonts_.clear();
  }
  const std::string& path = bold ? boldPath_ : regularPath_;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) engine::Log::Warning("Could not open the font " + path + ": " + TTF_GetError());
  fonts_[key] = font;  // a failure is remembered too, so it is logged once
  return font;
}

SDL_Surface* TextCache::Render(const TextRequest& r, int pixelSize) {
  TTF_Font* font = Font(pixelSize, r.bold);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, WrappedAlign(r.align));
  return TTF_RenderUTF8_Blended_Wrapped(font, r.text.c_str(), SDL_Color{255, 255, 255, 255},
                                        static_cast<Uint32>(std::max(r.wrapWidth, 0)));
}

std::optional<RenderedText> TextCache::Get(const TextRequest& request) {
  if (!available_ || request.text.empty()) return std::nullopt;
  TextRequest r = request;
  // Clamping before the key is built lets sizes 1 and 4 share one entry.
  r.pixelSize = std::clamp(r.pixelSize, kMinPixelSize, kMaxPixelSize);
  // The key holds the size asked for, not the shrunken one, so a hit skips the fitting loop below.
  const std::string key = KeyOf(r);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    // A failed render is stored without a texture, so it is neither retried nor logged again while
    // the entry lives.
    if (!it->second.rendered.texture) return std::nullopt;
    return it->second.rendered;
  }

  int size = r.pixelSize;
  SDL_Surface* surface = Render(r, size);
  const int smallest = std::max(kMinPixelSize, r.pixelSize / 2);
  // Each step takes an eighth off, rounded down: 32 goes 28, 24, 21, 18, then stops at 16. A text
  // still too tall at the smallest size is kept as it is.
  while (surface && r.fitHeight > 0 && surface->h > r.fitHeight && size > smallest) {
    SDL_FreeSurface(surface);
    size = std::max(smallest, size * 7 / 8);
    surface = Render(r, size);
  }

  Entry entry;
  entry.lastUsed = frame_;
  if (!surface) {
    engine::Log::Warning("Could not render the text \"" + r.text + "\": " + TTF_GetError());
  } else {
    entry.rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.rendered.width = surface->w;
    entry.rendered.height = surface->h;
    entry.pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // Without the pixel copy the whole surface counts as ink, and Inked falls back to modulating
    // the white texture.
    entry.rendered.ink = entry.pixels ? InkOf(entry.pixels) : SDL_Rect{0, 0, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (entry.rendered.texture) SDL_SetTextureBlendMode(entry.rendered.texture, SDL_BLENDMODE_BLEND);
    else engine::Log::Warning(std::string("Could not make a texture for a text: ") + SDL_GetError());
  }
  // This copies the raw pointers; from here the stored entry owns them and the local one is simply
  // forgotten.
  auto& stored = entries_[key] = entry;
  if (!stored.rendered.texture) {
    if (stored.pixels) SDL_FreeSurface(stored.pixels);
    stored.pixels = nullptr;
    return std::nullopt;
  }
  // Pointers to unordered_map elements survive rehashing, so this one holds until EndFrame erases
  // the entry.
  byTexture_[stored.rendered.texture] = &stored;
  return stored.rendered;
}

TextCache::InkedText TextCache::Inked(const RenderedText& text, SDL_Color color) {
  SDL_Texture* white = text.texture;
  const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
  const auto it = byTexture_.find(white);
  Entry* e = it == byTexture_.end() ? nullptr : it->second;
  if (!plain && e && e->pixels) {
    for (const Ink& ink : e->inks)
      if (SameColor(ink.color, color)) return {ink.texture};
    // Once the slots are full, or if making the texture fails, the white texture is returned with
    // the colour as its modulation.
    if (e->inks.size() < kMaxInks) {
      // The products SDL's colour and alpha modulation would take, pixel by pixel.
      SDL_Surface* s = e->pixels;
      std::vector<Uint32> inked(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
      for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
          const Uint32 p = row[x];
          // Integer division rounds down: an alpha of 128 under a colour alpha of 128 gives 16384
          // / 255 = 64.
          const Uint32 a = (p >> 24) * color.a / 255, r = ((p >> 16) & 0xff) * color.r / 255,
                       g = ((p >> 8) & 0xff) * color.g / 255, b = (p & 0xff) * color.b / 255;
          inked[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) + static_cast<std::size_t>(x)] =
              a << 24 | r << 16 | g << 8 | b;
        }
      }
      SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
      if (t && SDL_UpdateTexture(t, nullptr, inked.data(), s->w * 4) == 0) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        e->inks.push_back({color, t});
        return {t};
      }
      if (t) SDL_DestroyTexture(t);
    }
  }
  return {white, color};
}

void TextCache::Draw(const RenderedText& text, float x, float y, SDL_Color color) {
  const InkedText inked = Inked(text, color);
  // Set on every draw, since the white texture is shared between colours and keeps the modulation
  // of its last use.
  SDL_SetTextureColorMod(inked.texture, inked.modulation.r, inked.modulation.g, inked.modulation.b);
  SDL_SetTextureAlphaMod(inked.texture, inked.modulation.a);
  // Rounding the position and keeping the ink's own size makes this an unscaled copy on whole
  // pixels: x = 10.6 with ink.x = 3 lands at 14.
  const SDL_FRect dst{std::round(x) + static_cast<float>(text.ink.x), std::round(y) + static_cast<float>(text.ink.y),
                      static_cast<float>(text.ink.w), static_cast<float>(text.ink.h)};
  if (text.ink.w > 0 && text.ink.h > 0) SDL_RenderCopyF(renderer_, inked.texture, &text.ink, &dst);
}

void TextCache::EndFrame() {
  // The inner test stops the unsigned subtraction from wrapping during the first frames. At frame
  // 200 an entry last used at 79 goes and one at 80 stays. Only Get renews the stamp, so a text
  // drawn from a held result still ages.
  const std::uint64_t keepSince = entries_.size() > kCrowdedEntries ? frame_ : (frame_ > kKeepFrames ? frame_ - kKeepFrames : 0);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed < keepSince) {
      // Must come before Release, which clears the texture pointer used as the key here.
      byTexture_.erase(it->second.rendered.texture);
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace frontend
