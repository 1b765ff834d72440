/*
 * Draws the map in layers, each over the last: ground shapes by ascending order, then the target
 * mark, then the player's arrow. World points go through one scale and offset, with x to the right
 * and z up the screen, while the markers have fixed pixel sizes. The clip rect set at the start
 * holds for all of it and is lifted at the end.
 */
#include "frontend/map_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/render.h"
#include "frontend/polygon.h"
#include "frontend/sdl_color.h"

namespace frontend {

namespace {

// The pointer's farthest corner lies about 8.6 pixels from its spot, so 9 keeps it within the
// clip.
constexpr float kTargetMargin = 9;

std::vector<SDL_FPoint> Turned(SDL_FPoint at, float yawDegrees, const std::vector<SDL_FPoint>& local) {
  // Local points: x to the right of the heading, y along it (up the screen at yaw 0).
  const float a = yawDegrees * engine::kDegToRad, c = std::cos(a), s = std::sin(a);
  std::vector<SDL_FPoint> out;
  out.reserve(local.size());
  for (const SDL_FPoint& p : local) {
    // Yaw turns clockwise on screen: at 90 degrees the local point (0, 8) becomes east 8, north 0.
    // North is subtracted from y because screen y grows downwards.
    const float east = p.x * c + p.y * s, north = -p.x * s + p.y * c;
    out.push_back({at.x + east, at.y - north});
  }
  return out;
}

}  // namespace

// Both coordinates are divided by the same number, so a pulled-in target keeps its direction from
// the centre. With half sizes of 100, a margin of 10 and an offset of (200, 50), the limits are
// 90, reach is 2.22 and the spot is (90, 22.5). The floor of 1 on the limits avoids dividing by
// zero or less on a tiny map.
SDL_FPoint MapTargetSpot(SDL_FPoint offset, float halfW, float halfH, float margin, bool& clamped) {
  const float limitX = std::max(1.0f, halfW - margin), limitY = std::max(1.0f, halfH - margin);
  const float reach = std::max(std::fabs(offset.x) / limitX, std::fabs(offset.y) / limitY);
  clamped = reach > 1;
  if (!clamped) return offset;
  return {offset.x / reach, offset.y / reach};
}

void PaintMap(SDL_Renderer* renderer, const engine::Engine& engine, const engine::MapView& map, const ScreenRect& rect) {
  if (rect.w < 4 || rect.h < 4) return;
  const SDL_Rect clip{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                      static_cast<int>(std::ceil(rect.w)), static_cast<int>(std::ceil(rect.h))};
  SDL_RenderSetClipRect(renderer, &clip);
  const float cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
  // The shorter side spans the world radius: a 200 x 100 rect with radius 50 gets 1 pixel per
  // unit.
  const float ppu = std::min(rect.w, rect.h) / 2 / std::max(1.0f, map.worldRadius);
  auto toMap = [&](engine::Vec3 p) {
    return SDL_FPoint{cx + (p.x - map.centre.x) * ppu, cy - (p.z - map.centre.z) * ppu};
  };
  const float reach = map.worldRadius * 1.5f;

  std::vector<const engine::ShapeRenderer*> shapes;
  for (const engine::ShapeRenderer* s : engine.FindObjectsOfType<engine::ShapeRenderer>())
    if (s->enabled() && s->order >= map.lowestOrder && s->order <= map.highestOrder && s->shape != engine::Shape::Lane &&
        !s->gameObject().pendingDestroy())
      shapes.push_back(s);
  // Stable, so shapes of equal order keep the order in which they were found.
  std::stable_sort(shapes.begin(), shapes.end(), [](auto* a, auto* b) { return a->order < b->order; });
  for (const engine::ShapeRenderer* s : shapes) {
    const engine::Transform& t = s->transform();
    const engine::Vec3 p = t.position();
    // hw + hl is never less than the half diagonal, so it bounds a corner's distance from the
    // centre at any yaw.
    const float hw = std::fabs(s->size.x) / 2, hl = std::fabs(s->size.y) / 2;
    // Long roads reach in from far away; only what cannot touch the map is skipped.
    if (std::fabs(p.x - map.centre.x) > reach + hw + hl || std::fabs(p.z - map.centre.z) > reach + hw + hl) continue;
    std::vector<SDL_FPoint> outline;
    for (const engine::Vec3 corner : {engine::Vec3{-hw, 0, -hl}, {-hw, 0, hl}, {hw, 0, hl}, {hw, 0, -hl}})
      outline.push_back(toMap(p + engine::RotateYaw(corner, t.yaw())));
    engine::Color c = s->shownColor();
    // Buildings a shade darker than the paving round them, roads lighter than on the ground, so
    // the streets stand out at this size.
    if (s->shape == engine::Shape::Building) c = Shade(c, 0.75f);
    if (s->shape == engine::Shape::Box && s->order <= -20) c = {0.82f, 0.83f, 0.86f, 1};
    c.a = 1;
    FillConvex(renderer, outline, ToSdl(c));
  }

  if (map.showTarget) {
    const SDL_FPoint t = toMap(map.target);
    bool clamped = false;
    const SDL_FPoint spot = MapTargetSpot({t.x - cx, t.y - cy}, rect.w / 2, rect.h / 2, kTargetMargin, clamped);
    const SDL_FPoint at{cx + spot.x, cy + spot.y};
    const SDL_Color red{235, 50, 40, 255}, white{255, 255, 255, 255};
    if (clamped) {
      // A pointer on the edge, its tip towards the target.
      const float yaw = std::atan2(spot.x, -spot.y) * engine::kRadToDeg;
      // Yaw 0 is up the screen, hence the negated y in the angle above: a spot straight to the
      // right gives 90 degrees.
      const auto tip = Turned(at, yaw, {{-7, -5}, {0, 8}, {7, -5}});
      FillConvex(renderer, tip, red);
      Outline(renderer, tip, white);
    } else {
      std::vector<SDL_FPoint> dot;
      for (int i = 0; i < 14; ++i) {
        const float a = 2 * 3.14159265f * static_cast<float>(i) / 14;
        dot.push_back({at.x + std::cos(a) * 6, at.y + std::sin(a) * 6});
      }
      FillConvex(renderer, dot, red);
      Outline(renderer, dot, white);
    }
  }
  if (map.showPlayer) {
    const auto arrow = Turned({cx, cy}, map.playerYaw, {{-6, -6}, {0, 9}, {6, -6}, {0, -2}});
    // The notch at (0, -2) makes the arrow concave, so it is filled as two triangles that meet
    // along the line from notch to tip.
    FillConvex(renderer, {arrow[0], arrow[1], arrow[3]}, SDL_Color{40, 150, 255, 255});
    FillConvex(renderer, {arrow[3], arrow[1], arrow[2]}, SDL_Color{40, 150, 255, 255});
    Outline(renderer, arrow, SDL_Color{255, 255, 255, 255});
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace frontend
