#pragma once
// Textures for sprites that carry pixels (their own or their engine texture's), made once per
// sprite and dropped when the sprite is gone or has not been drawn for a while. Pixels are 32-bit
// 0xRRGGBBAA values (red in the high byte), row by row from the top left, width x height of them.
//
// A picture is kept ready to copy as drawn: in the target's own pixel format, at the size it
// lands at and with the image's colour already multiplied in, so that the software renderer
// copies it without scaling or modulating every pixel of every frame (its slow paths). The
// samples and the products are those SDL's own scaled, modulated copy takes. A sprite drawn in
// too many sizes or colours at once (an animation) is copied from its plain texture instead, as
// SDL scales and tints it.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/ui.h"

namespace frontend {

// What to copy for one picture: `texture`, whole, into the destination. When `exact`, the
// texture has the destination's size, so that a part of the destination can be copied from the
// same part of the texture. `cores` are parts of the texture without see-through pixels (a
// rounded face's middle across and along; empty when it has none), which need no blending and
// hide what lies under them. `modulation` is the colour and alpha modulation to set on the
// texture for the copy (white when the tint is in its pixels).
struct ReadyPicture {
  SDL_Texture* texture = nullptr;
  bool exact = false;
  std::array<SDL_Rect, 2> cores{};
  SDL_Color modulation{255, 255, 255, 255};
};

class PictureTextures {
 public:
  explicit PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~PictureTextures();
  PictureTextures(const PictureTextures&) = delete;
  PictureTextures& operator=(const PictureTextures&) = delete;

  // The sprite tinted by `tint` at `width` x `height` pixels. No texture when the sprite has no
  // usable pixels; callers then paint its colour. Valid until the next EndFrame.
  ReadyPicture For(const std::shared_ptr<engine::Sprite>& sprite, SDL_Color tint, int width, int height);
  void EndFrame();

 private:
  struct Variant {
    SDL_Color tint{};
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;
    std::array<SDL_Rect, 2> cores{};
    std::uint64_t lastUsed = 0;
  };
  struct Entry {
    std::weak_ptr<engine::Sprite> owner;  // a new sprite at a freed one's address must not reuse this
    const std::uint32_t* data = nullptr;  // replaced pixels show as a new buffer or size
    std::size_t count = 0;
    int width = 0, height = 0;
    bool usable = false;
    SDL_Texture* plain = nullptr;  // untinted, at the sprite's size; made when first needed
    std::vector<Variant> variants;
    std::uint64_t lastUsed = 0;
  };
  bool Matches(const Entry& e, const std::shared_ptr<engine::Sprite>& sprite) const;
  Entry* EntryFor(const std::shared_ptr<engine::Sprite>& sprite);
  SDL_Texture* Plain(Entry& e, const engine::Sprite& sprite);
  static void Release(Entry& e);

  SDL_Renderer* renderer_;
  std::unordered_map<const engine::Sprite*, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace frontend
