#pragma once
// The still part of the world (ground, roads, lane markings, kerbs, open blocks, buildings with
// their roofs and names) painted once into a texture a little larger than the window, then
// copied under every frame. It is painted again only when the view leaves it (after a whole
// tile of `kTile` pixels), the scale or window size changes, or any of its shapes changes.
// The view is snapped to whole pixels so that the copy lands exactly where a direct painting
// would; a turned camera, or a renderer without target textures, is painted directly instead.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render.h"
#include "frontend/world_view.h"

namespace frontend {

class CityLayer {
 public:
  static constexpr int kTile = 256;  // pixels the view may move before the layer is repainted

  explicit CityLayer(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~CityLayer();
  CityLayer(const CityLayer&) = delete;
  CityLayer& operator=(const CityLayer&) = delete;

  // Paints the layer with `paint(view, width, height)` into its texture when it is out of date,
  // then copies the part `view` sees to the renderer's target. The view must be unturned and
  // snapped (SnappedView). False, with nothing drawn, when the layer cannot be made; the caller
  // then paints the shapes itself.
  using PaintFn = std::function<void(const WorldView& view, int width, int height)>;
  bool Draw(const std::vector<const engine::ShapeRenderer*>& shapes, engine::Vec3 cameraPosition, float pixelsPerUnit,
            SDL_Color background, int width, int height, const PaintFn& paint);
  // Drops the texture (its contents are gone, as after a lost device); the next Draw repaints.
  void Forget();
  int repaints() const { return repaints_; }

  // The camera moved to the nearest whole pixel of the ground's pixel grid at that scale.
  static engine::Vec3 SnappedCamera(engine::Vec3 cameraPosition, float pixelsPerUnit);

 private:
  // What a shape looks like, as far as the layer's picture depends on it.
  struct Look {
    const engine::ShapeRenderer* shape;
    engine::Shape kind;
    engine::Vec3 position;
    float yaw;
    engine::Vec2 size;
    engine::Color colour, accent;
    float progress, altitude;
    int order;
    std::string label;
    bool operator==(const Look&) const = default;
  };
  struct Key {
    float pixelsPerUnit = 0;
    int width = 0, height = 0;
    int tileX = 0, tileY = 0;  // the tile the layer's centre sits on, in the ground's pixel grid
    SDL_Color background{0, 0, 0, 0};
    bool operator==(const Key& o) const {
      return pixelsPerUnit == o.pixelsPerUnit && width == o.width && height == o.height && tileX == o.tileX &&
             tileY == o.tileY && background.r == o.background.r && background.g == o.background.g &&
             background.b == o.background.b && background.a == o.background.a;
    }
  };
  bool Ensure(int width, int height);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  bool unusable_ = false;  // the renderer cannot paint into textures
  bool valid_ = false;
  Key key_;
  std::vector<Look> looks_;
  int repaints_ = 0;
};

}  // namespace frontend
