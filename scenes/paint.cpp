/*
 * Gives an object its drawn look by adding a shape renderer and filling in its fields; the child
 * variant first creates and places the object, then goes through the same painting step.
 */
#include "scenes/paint.h"

namespace rescue::scenes {

engine::ShapeRenderer& Paint(engine::GameObject& o, engine::Shape shape, engine::Vec2 size, engine::Color color,
                             int order, std::string label) {
  auto& s = o.AddComponent<engine::ShapeRenderer>();
  s.shape = shape;
  s.size = size;
  s.color = color;
  s.order = order;
  s.label = std::move(label);
  return s;
}

engine::GameObject& PaintedChild(engine::GameObject& parent, std::string name, engine::Vec3 at, engine::Shape shape,
                                 engine::Vec2 size, engine::Color color, int order, std::string label) {
  engine::GameObject& o = parent.CreateChild(std::move(name));
  o.transform.SetPosition(at);
  Paint(o, shape, size, color, order, std::move(label));
  return o;
}

}  // namespace rescue::scenes
