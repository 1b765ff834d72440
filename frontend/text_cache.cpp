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

std::string KeyOf(const TextRequest& r) {
  return r.text + '\x1f' + std::to_string(r.pixelSize) + '/' + (r.bold ? 'b' : 'r') + '/' +
         std::to_string(r.wrapWidth) + '/' + std::to_string(r.fitHeight) + '/' +
         std::to_string(static_cast<int>(r.align));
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
  available_ = Font(16, false) != nullptr;
}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_)
    if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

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
  r.pixelSize = std::clamp(r.pixelSize, kMinPixelSize, kMaxPixelSize);
  const std::string key = KeyOf(r);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    if (!it->second.rendered.texture) return std::nullopt;
    return it->second.rendered;
  }

  int size = r.pixelSize;
  SDL_Surface* surface = Render(r, size);
  const int smallest = std::max(kMinPixelSize, r.pixelSize / 2);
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
    SDL_FreeSurface(surface);
    if (entry.rendered.texture) SDL_SetTextureBlendMode(entry.rendered.texture, SDL_BLENDMODE_BLEND);
    else engine::Log::Warning(std::string("Could not make a texture for a text: ") + SDL_GetError());
  }
  auto& stored = entries_[key] = entry;
  if (!stored.rendered.texture) return std::nullopt;
  return stored.rendered;
}

void TextCache::Draw(const RenderedText& text, float x, float y, SDL_Color color) const {
  SDL_SetTextureColorMod(text.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(text.texture, color.a);
  const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(text.width), static_cast<float>(text.height)};
  SDL_RenderCopyF(renderer_, text.texture, nullptr, &dst);
}

void TextCache::EndFrame() {
  const std::uint64_t keepSince = entries_.size() > kCrowdedEntries ? frame_ : (frame_ > kKeepFrames ? frame_ - kKeepFrames : 0);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed < keepSince) {
      if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace frontend
