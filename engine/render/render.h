#pragma once
// What the world looks like, as plain data the front end draws: textures, materials shared
// between renderers (changing a shared material changes every renderer that uses it), shape
// renderers on objects, and cameras. The view is top-down: the ground plane x/z seen from above.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

struct Texture {
  std::string name;
  Color tint = Color::White();  // the colour the front end paints for this texture
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // RGBA, optional
  // The size of the picture file the pixels were decoded from, before any scaling down; 0 for a
  // texture that did not come from a file.
  int sourceWidth = 0, sourceHeight = 0;
};

struct Material {
  std::string name;
  Color color = Color::White();
  std::shared_ptr<Texture> mainTexture;
};

// Plain shapes, and the looks the front end draws in detail from the same size and colour: a car
// seen from above (front at +z), a helicopter with its rotor and a shadow, a person with a facing
// mark, a building with its roof, a stretch of road with kerbs, and a dashed lane marking along z.
enum class Shape { Box, Circle, Arrow, Car, Helicopter, Walker, Building, Road, Lane };

// Draws its object as a box, circle or arrow of `size` (x by z, world units) in the material's
// colour (or its texture's tint). Higher `order` paints on top.
class ShapeRenderer : public Component {
 public:
  Shape shape = Shape::Box;
  Vec2 size{1, 1};
  std::shared_ptr<Material> material;
  Color color = Color::White();  // used when there is no material
  int order = 0;
  std::string label;  // drawn on the shape when not empty
  Color accent{0, 0, 0, 0};  // a second colour (a car's roof stripe); none while fully clear
  float progress = -1;       // 0..1: a ring around the shape filled that far (a timer); none below 0
  float altitude = 0;        // world units above the ground: the shadow falls that far off
  Color shownColor() const;
};

// A top-down camera: the active camera with the highest depth is the view. `viewHeight` is how
// many world units fit the window's height. `coveredBy` lists the UI elements drawn over its
// view (the HUD), read by their canvas rects while active: what follows a target keeps the
// target out from under them, and the world's painter keeps the place names clear of them.
class Camera : public Component {
 public:
  Camera();
  ~Camera() override;
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  float viewHeight = 60;
  int depth = 0;
  Color background{0.18f, 0.2f, 0.22f, 1};
  std::vector<Ref<GameObject>> coveredBy;
  static Camera* Main();  // the active camera with the highest depth, or none
};

}  // namespace engine
