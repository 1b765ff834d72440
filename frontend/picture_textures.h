#pragma once
// Textures for sprites that carry pixels (their own or their engine texture's), made once per sprite and dropped when the
// sprite is gone or has not been drawn for a while. Pixels are 32-bit 0xRRGGBBAA values (red in
// the high byte), row by row from the top left, width x height of them.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/ui/ui.h"

namespace frontend {

class PictureTextures {
 public:
  explicit PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~PictureTextures();
  PictureTextures(const PictureTextures&) = delete;
  PictureTextures& operator=(const PictureTextures&) = delete;

  // Null when the sprite has no usable pixels; callers then paint its colour.
  SDL_Texture* For(const std::shared_ptr<engine::Sprite>& sprite);
  void EndFrame();

 private:
  struct Entry {
    std::weak_ptr<engine::Sprite> owner;  // a new sprite at a freed one's address must not reuse this
    const std::uint32_t* data = nullptr;  // replaced pixels show as a new buffer or size
    std::size_t count = 0;
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
  };
  bool Matches(const Entry& e, const std::shared_ptr<engine::Sprite>& sprite) const;

  SDL_Renderer* renderer_;
  std::unordered_map<const engine::Sprite*, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace frontend
