#include "frontend/world_painter.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "frontend/canvas_space.h"
#include "frontend/polygon.h"
#include "frontend/sdl_color.h"
#include "frontend/shape_looks.h"
#include "frontend/world_view.h"

namespace frontend {

namespace {

using engine::Vec3;

constexpr int kLabelPixels = 14;  // at a 720-pixel-high window
constexpr int kGroundLabelOrder = -9;  // shapes at or below this order are ground and buildings

// The shape's outline in its object's frame: x to the right, z forward, centred on the object.
std::vector<Vec3> BoxOutline(float w, float h) {
  return {{-w / 2, 0, -h / 2}, {-w / 2, 0, h / 2}, {w / 2, 0, h / 2}, {w / 2, 0, -h / 2}};
}

std::vector<Vec3> EllipseOutline(float w, float h, int segments) {
  std::vector<Vec3> points;
  points.reserve(segments);
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
    points.push_back({std::cos(a) * w / 2, 0, std::sin(a) * h / 2});
  }
  return points;
}

// An arrow pointing forward: a shaft and a head, each convex so each fills as a fan.
std::vector<Vec3> ArrowShaft(float w, float h) {
  return {{-0.18f * w, 0, -0.5f * h}, {-0.18f * w, 0, 0.05f * h}, {0.18f * w, 0, 0.05f * h}, {0.18f * w, 0, -0.5f * h}};
}
std::vector<Vec3> ArrowHead(float w, float h) { return {{-0.5f * w, 0, 0.05f * h}, {0, 0, 0.5f * h}, {0.5f * w, 0, 0.05f * h}}; }
std::vector<Vec3> ArrowOutline(float w, float h) {
  return {{-0.18f * w, 0, -0.5f * h}, {-0.18f * w, 0, 0.05f * h}, {-0.5f * w, 0, 0.05f * h}, {0, 0, 0.5f * h},
          {0.5f * w, 0, 0.05f * h},   {0.18f * w, 0, 0.05f * h},  {0.18f * w, 0, -0.5f * h}};
}

std::vector<SDL_FPoint> Project(const std::vector<Vec3>& local, Vec3 position, float yaw, const WorldView& view) {
  std::vector<SDL_FPoint> out;
  out.reserve(local.size());
  for (const Vec3& p : local) out.push_back(view.ToScreen(position + engine::RotateYaw(p, yaw)));
  return out;
}

// Whether `s` is a plain opaque box, unlabelled, whose outline holds the whole window.
bool CoversView(const engine::ShapeRenderer& s, const WorldView& view, int width, int height) {
  if (s.shape != engine::Shape::Box || !s.label.empty() || s.progress >= 0 || s.shownColor().a < 1) return false;
  const engine::Transform& t = s.transform();
  const auto corners = Project(BoxOutline(std::fabs(s.size.x), std::fabs(s.size.y)), t.position(), t.yaw(), view);
  // A convex outline holds a point when the point is on the same side of every edge.
  auto holds = [&corners](float x, float y) {
    int sign = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const SDL_FPoint a = corners[i], b = corners[(i + 1) % corners.size()];
      const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
      const int side = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
      if (side == 0) continue;
      if (sign == 0) sign = side;
      if (side != sign) return false;
    }
    return true;
  };
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  return holds(0, 0) && holds(w, 0) && holds(0, h) && holds(w, h);
}

}  // namespace

void WorldPainter::Paint(const engine::Engine& engine, int width, int height) {
  engine::Camera* camera = engine::Camera::Main();
  const SDL_Color background = camera ? ToSdl(camera->background) : SDL_Color{0, 0, 0, 255};
  if (!camera) {
    ClearSeen(background);
    return;
  }

  Shapes shapes;
  for (engine::ShapeRenderer* s : engine.FindObjectsOfType<engine::ShapeRenderer>())
    if (s->enabled() && !s->gameObject().pendingDestroy()) shapes.push_back(s);
  std::stable_sort(shapes.begin(), shapes.end(),
                   [](const engine::ShapeRenderer* a, const engine::ShapeRenderer* b) { return a->order < b->order; });

  const int labelPixels = std::max(10, kLabelPixels * height / 720);
  const engine::Transform& eye = camera->transform();
  const WorldView view(eye.position(), eye.yaw(), camera->viewHeight, width, height);
  // The layer ends before the first shape that moves or turns by itself (a helicopter's rotor).
  const auto firstMoving = std::find_if(shapes.begin(), shapes.end(), [](const engine::ShapeRenderer* s) {
    return s->order > kGroundLabelOrder || s->shape == engine::Shape::Helicopter;
  });
  // The HUD over the view, in window pixels.
  std::vector<SDL_FRect> covers;
  const CanvasSpace canvas(width, height);
  for (const auto& ref : camera->coveredBy) {
    const engine::GameObject* o = ref.Get();
    if (!o || !o->activeInHierarchy()) continue;
    if (const auto* rect = o->GetComponent<engine::RectTransform>()) {
      const ScreenRect r = canvas.ToScreen(rect->CanvasRect());
      covers.push_back({r.x, r.y, r.w, r.h});
    }
  }
  placeNames_.clear();

  const Shapes ground(shapes.begin(), firstMoving);
  const Shapes moving(firstMoving, shapes.end());
  if (city_ && eye.yaw() == 0 && !ground.empty()) {
    // The ground and the buildings lie still under an unturned camera: they come from the layer,
    // and the rest is painted over it at the same whole-pixel view.
    const float scale = view.pixelsPerUnit();
    const engine::Vec3 at = CityLayer::SnappedCamera(eye.position(), scale);
    const WorldView snapped = WorldView::AtScale(at, 0, scale, width, height);
    const bool drawn = city_->Draw(ground, at, scale, background, width, height,
                                   [&](const WorldView& layerView, int layerWidth, int layerHeight) {
                                     PaintShapes(ground, layerView, layerWidth, layerHeight, labelPixels, true,
                                                 background, false);
                                   });
    if (drawn) {
      PaintPlaceNames(ground, snapped, width, height, labelPixels, covers);
      PaintShapes(moving, snapped, width, height, labelPixels, false, background, true);
      return;
    }
  }
  if (ground.empty()) {
    PaintShapes(moving, view, width, height, labelPixels, true, background, true);
    return;
  }
  PaintShapes(ground, view, width, height, labelPixels, true, background, false);
  PaintPlaceNames(ground, view, width, height, labelPixels, covers);
  PaintShapes(moving, view, width, height, labelPixels, false, background, true);
}

void WorldPainter::ClearSeen(SDL_Color background) {
  // A plain fill of the whole target keeps to the clip rect, where a clear would not: the UI
  // over the world clips it to what shows (ui_draw_list.h).
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(renderer_, &mode);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
  SDL_RenderFillRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, mode);
}

void WorldPainter::PaintShapes(const Shapes& all, const WorldView& view, int width, int height, int labelPixels,
                               bool clear, SDL_Color background, bool named) {
  // A plain opaque ground under everything that fills the whole view is the clear colour itself:
  // one full-window fill instead of two.
  std::size_t first = 0;
  if (clear) {
    if (!all.empty() && CoversView(*all.front(), view, width, height)) {
      background = ToSdl(all.front()->shownColor());
      first = 1;
    }
    ClearSeen(background);
  }

  std::vector<Labelled> labelled;
  for (std::size_t i = first; i < all.size(); ++i) {
    const engine::ShapeRenderer* shape = all[i];
    const engine::Transform& t = shape->transform();
    const Vec3 position = t.position();
    const float w = std::fabs(shape->size.x), h = std::fabs(shape->size.y);
    const SDL_FPoint centre = view.ToScreen(position);
    if (!view.Visible(centre, std::hypot(w, h) / 2 * view.pixelsPerUnit() + 1)) continue;

    const engine::Color colour = shape->shownColor();
    const SDL_Color fill = ToSdl(colour);
    const SDL_Color edge = ToSdl(Shade(colour, 0.55f));
    const float yaw = t.yaw();
    const ShapePlace place{view, position, yaw, w, h};
    switch (shape->shape) {
      case engine::Shape::Car: PaintCar(renderer_, place, colour, shape->accent); break;
      case engine::Shape::Helicopter:
        PaintHelicopter(renderer_, place, colour, shape->accent, shape->altitude, engine::Time::unscaledTime());
        break;
      case engine::Shape::Walker: PaintWalker(renderer_, place, colour); break;
      case engine::Shape::Building: PaintBuilding(renderer_, place, colour); break;
      case engine::Shape::Road: PaintRoad(renderer_, place, colour); break;
      case engine::Shape::Lane: PaintLane(renderer_, place, colour); break;
      case engine::Shape::Box: {
        const auto outline = Project(BoxOutline(w, h), position, yaw, view);
        FillConvex(renderer_, outline, fill);
        Outline(renderer_, outline, edge);
        break;
      }
      case engine::Shape::Circle: {
        const float radiusPixels = std::max(w, h) / 2 * view.pixelsPerUnit();
        const int segments = std::clamp(static_cast<int>(radiusPixels / 2), 12, 72);
        const auto outline = Project(EllipseOutline(w, h, segments), position, yaw, view);
        FillConvex(renderer_, outline, fill);
        Outline(renderer_, outline, edge);
        break;
      }
      case engine::Shape::Arrow:
        FillConvex(renderer_, Project(ArrowShaft(w, h), position, yaw, view), fill);
        FillConvex(renderer_, Project(ArrowHead(w, h), position, yaw, view), fill);
        Outline(renderer_, Project(ArrowOutline(w, h), position, yaw, view), edge);
        break;
    }

    if (shape->progress >= 0) PaintProgressRing(renderer_, {view, position, view.cameraYaw(), w, h}, shape->progress);

    if (!named || shape->label.empty()) continue;
    labelled.push_back({shape, centre, w, h});
    // The ground and the buildings are named where they lie, so what flies or drives over them
    // covers their names; every other name waits for the second pass.
    if (shape->order <= kGroundLabelOrder) PaintLabel(labelled.back(), view, labelPixels);
  }

  // The other names go over every shape, so that falling stones or a parked car never hide what
  // a place is.
  for (const Labelled& l : labelled)
    if (l.shape->order > kGroundLabelOrder) PaintLabel(l, view, labelPixels);
}

void WorldPainter::PaintLabel(const Labelled& l, const WorldView& view, int labelPixels) {
  TextRequest request;
  request.text = l.shape->label;
  request.pixelSize = labelPixels;
  request.bold = true;
  auto text = texts_.Get(request);
  if (!text) return;
  const engine::Color colour = l.shape->shownColor();
  // On the nearest whole pixel, the same way left of and above the window.
  float x = std::floor(l.centre.x - text->width / 2.0f + 0.5f), y = std::floor(l.centre.y - text->height / 2.0f + 0.5f);
  SDL_Color ink = Luminance(colour) > 0.6f ? SDL_Color{20, 20, 20, 255} : SDL_Color{250, 250, 250, 255};
  if (l.shape->shape == engine::Shape::Walker) {
    // Above the person, on a dark tag: the body shows its facing and stays uncovered.
    y = std::floor(l.centre.y - std::max(l.width, l.length) * view.pixelsPerUnit() * 0.7f - text->height + 0.5f);
    const SDL_FRect tag{x - 3, y - 1, text->width + 6.0f, text->height + 2.0f};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 150);
    SDL_RenderFillRectF(renderer_, &tag);
    ink = SDL_Color{250, 250, 250, 255};
  }
  texts_.Draw(*text, x, y, ink);
}

void WorldPainter::PaintPlaceNames(const Shapes& ground, const WorldView& view, int width, int height,
                                   int labelPixels, const std::vector<SDL_FRect>& covers) {
  for (const engine::ShapeRenderer* shape : ground) {
    if (shape->label.empty()) continue;
    const engine::Transform& t = shape->transform();
    const Vec3 position = t.position();
    const float w = std::fabs(shape->size.x), h = std::fabs(shape->size.y);
    const SDL_FPoint centre = view.ToScreen(position);
    if (!view.Visible(centre, std::hypot(w, h) / 2 * view.pixelsPerUnit() + 1)) continue;
    TextRequest request;
    request.text = shape->label;
    request.pixelSize = labelPixels;
    request.bold = true;
    auto text = texts_.Get(request);
    if (!text) continue;
    const float tw = static_cast<float>(text->width), th = static_cast<float>(text->height);
    // The block's long side on the screen (the street it lies along), as a unit step in pixels.
    const Vec3 along = engine::RotateYaw(w >= h ? Vec3{1, 0, 0} : Vec3{0, 0, 1}, t.yaw());
    const SDL_FPoint tip = view.ToScreen(position + along);
    float dx = tip.x - centre.x, dy = tip.y - centre.y;
    const float unit = std::hypot(dx, dy);
    if (unit > 0) dx /= unit, dy /= unit;
    // How far the name may slide each way and still lie on its block.
    const float extent = std::fabs(dx) * tw + std::fabs(dy) * th;
    const float travel = std::max(0.0f, (std::max(w, h) * view.pixelsPerUnit() - extent) / 2);
    const float step = std::max(4.0f, th / 2);
    auto rectAt = [&](float offset) {
      const float x = std::floor(centre.x + dx * offset - tw / 2 + 0.5f);
      const float y = std::floor(centre.y + dy * offset - th / 2 + 0.5f);
      return SDL_FRect{x, y, tw, th};
    };
    auto clear = [&covers](const SDL_FRect& r) {
      for (const SDL_FRect& c : covers)
        if (r.x < c.x + c.w && c.x < r.x + r.w && r.y < c.y + c.h && c.y < r.y + r.h) return false;
      return true;
    };
    auto inWindow = [width, height](const SDL_FRect& r) {
      return r.x >= 0 && r.y >= 0 && r.x + r.w <= static_cast<float>(width) && r.y + r.h <= static_cast<float>(height);
    };
    // The nearest clear spot to the middle, either way along the street; whole in the window if
    // the block has such a spot, else cut by the window's edge as the block itself is.
    bool placed = false;
    for (const bool whole : {true, false})
      for (float offset = 0; offset <= travel && !placed; offset += step) {
        const float tries[] = {offset, -offset};
        for (float o : offset > 0 ? std::span<const float>(tries) : std::span<const float>(tries, 1)) {
          const SDL_FRect r = rectAt(o);
          if (!clear(r) || (whole && !inWindow(r))) continue;
          PaintLabel({shape, {centre.x + dx * o, centre.y + dy * o}, w, h}, view, labelPixels);
          placeNames_.push_back(r);
          placed = true;
          break;
        }
      }
  }
}

}  // namespace frontend
