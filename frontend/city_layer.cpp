/*
 * Keeps a painted picture of the given shapes in a render-target texture and copies a window-sized
 * part of it to the screen. Draw turns the camera into whole ground pixels, finds the tile it lies
 * on and has Ensure provide a texture one tile larger than the window. The paint callback runs
 * only when the key or the recorded looks differ from those last painted, or after Forget has
 * cleared valid_. A false return leaves the painting to the caller.
 */
#include "frontend/city_layer.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/app/log.h"

namespace frontend {

CityLayer::~CityLayer() { Forget(); }

void CityLayer::Forget() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
  valid_ = false;
}

engine::Vec3 CityLayer::SnappedCamera(engine::Vec3 camera, float pixelsPerUnit) {
  // The ground's pixel grid: x to the right, and down the screen for -z.
  const float x = std::round(camera.x * pixelsPerUnit), y = std::round(-camera.z * pixelsPerUnit);
  return {x / pixelsPerUnit, camera.y, -y / pixelsPerUnit};
}

bool CityLayer::Ensure(int width, int height) {
  // Once set, this is never cleared: later calls fail at once instead of retrying and logging on
  // every frame.
  if (unusable_) return false;
  if (texture_ && textureWidth_ == width && textureHeight_ == height) return true;
  Forget();
  if (!SDL_RenderTargetSupported(renderer_)) {
    unusable_ = true;
    engine::Log::Info("The city is painted every frame: the renderer cannot paint into textures");
    return false;
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture_) {
    unusable_ = true;
    engine::Log::Warning(std::string("The city is painted every frame: no layer texture: ") + SDL_GetError());
    return false;
  }
  // Opaque everywhere, copied as it is.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  textureWidth_ = width;
  textureHeight_ = height;
  return true;
}

bool CityLayer::Draw(const std::vector<const engine::ShapeRenderer*>& shapes, engine::Vec3 camera, float pixelsPerUnit,
                     SDL_Color background, int width, int height, const PaintFn& paint) {
  if (width <= 0 || height <= 0 || !(pixelsPerUnit > 0) || !std::isfinite(camera.x) || !std::isfinite(camera.z))
    return false;
  const double gx = std::round(static_cast<double>(camera.x) * pixelsPerUnit);
  const double gy = std::round(-static_cast<double>(camera.z) * pixelsPerUnit);
  // Far beyond any city: the pixel grid is no longer whole in single precision.
  if (std::fabs(gx) > 1e6 || std::fabs(gy) > 1e6) return false;
  // The limit above also keeps both values well inside the range of int.
  const int cameraX = static_cast<int>(gx), cameraY = static_cast<int>(gy);
  // Rounds towards minus infinity, where plain division rounds towards zero: -1 gives tile -1, not
  // 0. Otherwise the tiles on both sides of zero would merge and the copy offset below could turn
  // negative.
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  Key key;
  key.pixelsPerUnit = pixelsPerUnit;
  key.width = width;
  key.height = height;
  key.tileX = floorDiv(cameraX, kTile);
  key.tileY = floorDiv(cameraY, kTile);
  key.background = background;

  const int layerWidth = width + kTile, layerHeight = height + kTile;
  if (!Ensure(layerWidth, layerHeight)) return false;

  // Values are copied out of the shapes, so a change made in place shows up against the copies
  // kept from the last paint. The order of the list counts as well.
  std::vector<Look> looks;
  looks.reserve(shapes.size());
  for (const engine::ShapeRenderer* s : shapes) {
    const engine::Transform& t = s->transform();
    looks.push_back({s, s->shape, t.position(), t.yaw(), s->size, s->shownColor(), s->accent, s->progress, s->altitude,
                     s->order, s->label});
  }

  if (!valid_ || !(key == key_) || looks != looks_) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, texture_) != 0) {
      engine::Log::Warning(std::string("The city is painted every frame: cannot paint its layer: ") + SDL_GetError());
      // The caller's target goes back before the layer is given up, since the caller paints the
      // shapes itself after a false return.
      SDL_SetRenderTarget(renderer_, target);
      Forget();
      unusable_ = true;
      return false;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The layer's centre sits in the middle of its tile, so the window's view lies inside it
    // wherever the camera is on that tile.
    const float centreX = static_cast<float>(key.tileX * kTile + kTile / 2) / pixelsPerUnit;
    const float centreY = static_cast<float>(key.tileY * kTile + kTile / 2) / pixelsPerUnit;
    const WorldView view = WorldView::AtScale({centreX, camera.y, -centreY}, 0, pixelsPerUnit, layerWidth, layerHeight);
    paint(view, layerWidth, layerHeight);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderTarget(renderer_, target);
    key_ = key;
    looks_ = std::move(looks);
    valid_ = true;
    ++repaints_;
  }

  // The layer's left edge lies at tileX * kTile - width / 2 and the window's at cameraX - width /
  // 2, so the halves cancel. With cameraX 300 the tile is 1 and the copy starts at 44; the start
  // stays within 0 to 255, which the extra tile covers.
  const SDL_Rect from{cameraX - key.tileX * kTile, cameraY - key.tileY * kTile, width, height};
  const SDL_Rect to{0, 0, width, height};
  SDL_RenderCopy(renderer_, texture_, &from, &to);
  return true;
}

}  // namespace frontend
