#include "frontend/picture_textures.h"

#include "engine/app/log.h"

namespace frontend {

namespace {
constexpr std::uint64_t kKeepFrames = 600;
constexpr int kMaxSide = 8192;
}  // namespace

PictureTextures::~PictureTextures() {
  for (auto& [key, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

bool PictureTextures::Matches(const Entry& e, const std::shared_ptr<engine::Sprite>& sprite) const {
  const std::vector<std::uint32_t>* pixels = sprite->shownPixels();
  return e.owner.lock() == sprite && pixels && e.data == pixels->data() && e.count == pixels->size() &&
         e.width == sprite->width && e.height == sprite->height;
}

SDL_Texture* PictureTextures::For(const std::shared_ptr<engine::Sprite>& sprite) {
  const std::vector<std::uint32_t>* pixels = sprite ? sprite->shownPixels() : nullptr;
  if (!pixels) return nullptr;
  auto it = entries_.find(sprite.get());
  if (it != entries_.end() && Matches(it->second, sprite)) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  if (it != entries_.end()) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
  }

  Entry e;
  e.owner = sprite;
  e.data = pixels->data();
  e.count = pixels->size();
  e.width = sprite->width;
  e.height = sprite->height;
  e.lastUsed = frame_;
  const bool sized = e.width > 0 && e.height > 0 && e.width <= kMaxSide && e.height <= kMaxSide &&
                     e.count == static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height);
  if (!sized) {
    // Remembered as unusable so that the warning comes once per picture, not once per frame.
    engine::Log::Warning("Sprite " + sprite->name + " has " + std::to_string(e.count) + " pixels for " +
                         std::to_string(e.width) + "x" + std::to_string(e.height) + "; drawn as its colour");
  } else {
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, e.width, e.height);
    if (!e.texture || SDL_UpdateTexture(e.texture, nullptr, e.data, e.width * 4) != 0) {
      engine::Log::Warning("Could not make a texture for sprite " + sprite->name + ": " + SDL_GetError());
      if (e.texture) SDL_DestroyTexture(e.texture);
      e.texture = nullptr;
    } else {
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
  }
  SDL_Texture* texture = e.texture;
  entries_[sprite.get()] = std::move(e);
  return texture;
}

void PictureTextures::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired() || it->second.lastUsed + kKeepFrames < frame_) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace frontend
