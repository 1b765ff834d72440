#include "frontend/shape_looks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "frontend/polygon.h"
#include "frontend/sdl_color.h"

namespace frontend {

namespace {

using engine::Color;
using engine::Vec2;

constexpr float kPi = 3.14159265f;

SDL_Color Sdl(Color c, float alpha = -1) {
  if (alpha >= 0) c.a = alpha;
  return ToSdl(c);
}

Color Lighter(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }

std::vector<Vec2> Rect(float x0, float z0, float x1, float z1) { return {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}}; }

// A rim of `width` round the inside of the rectangle (-hw, -hl)..(hw, hl), as four strips, so the
// inside is left for what is painted there next.
void Rim(SDL_Renderer* r, const ShapePlace& at, float hw, float hl, float width, SDL_Color colour) {
  FillLocal(r, at, Rect(-hw, -hl, hw, -hl + width), colour);
  FillLocal(r, at, Rect(-hw, hl - width, hw, hl), colour);
  FillLocal(r, at, Rect(-hw, -hl + width, -hw + width, hl - width), colour);
  FillLocal(r, at, Rect(hw - width, -hl + width, hw, hl - width), colour);
}

std::vector<Vec2> Ellipse(float cx, float cz, float rx, float rz, int segments = 20) {
  std::vector<Vec2> points;
  points.reserve(segments);
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    points.push_back({cx + std::cos(a) * rx, cz + std::sin(a) * rz});
  }
  return points;
}

// The same place moved by a ground offset in world units (a shadow).
ShapePlace Shifted(const ShapePlace& at, float dx, float dz) {
  ShapePlace s = at;
  s.position = at.position + engine::Vec3{dx, 0, dz};
  return s;
}

// A rectangle with its four corners cut, the front (+z) ones deeper: a car's body.
std::vector<Vec2> CarBody(float hw, float hl) {
  const float rear = 0.3f * hw, front = 0.45f * hw;
  return {{-hw, -hl + rear}, {-hw, hl - front}, {-hw + front, hl}, {hw - front, hl},
          {hw, hl - front},  {hw, -hl + rear},  {hw - rear, -hl},  {-hw + rear, -hl}};
}

// Two pale cones from the headlights forward, widening over most of a car length.
void HeadlightBeams(SDL_Renderer* r, const ShapePlace& at, float hw, float hl) {
  const SDL_Color beam{255, 246, 190, 150};
  const float reach = hl + 1.5f * hl;
  for (float side : {-1.0f, 1.0f}) {
    const float inner = side * 0.35f * hw, outer = side * 0.8f * hw;
    FillLocal(r, at, {{inner, hl}, {outer, hl}, {side * 1.35f * hw, reach}, {side * 0.1f * hw, reach}}, beam);
  }
}

}  // namespace

SDL_FPoint ShapePlace::At(float x, float z) const { return view.ToScreen(position + engine::RotateYaw({x, 0, z}, yaw)); }

std::vector<SDL_FPoint> ShapePlace::Polygon(const std::vector<Vec2>& local) const {
  std::vector<SDL_FPoint> out;
  out.reserve(local.size());
  for (const Vec2& p : local) out.push_back(At(p.x, p.y));
  return out;
}

void FillLocal(SDL_Renderer* r, const ShapePlace& at, const std::vector<Vec2>& local, SDL_Color fill) {
  FillConvex(r, at.Polygon(local), fill);
}

void FillAndOutline(SDL_Renderer* r, const ShapePlace& at, const std::vector<Vec2>& local, SDL_Color fill,
                    SDL_Color edge) {
  const auto points = at.Polygon(local);
  FillConvex(r, points, fill);
  Outline(r, points, edge);
}

void PaintCar(SDL_Renderer* r, const ShapePlace& at, Color body, Color accent) {
  const float hw = at.width / 2, hl = at.length / 2;
  const bool marked = accent.a > 0;
  // The player's car stands on a glow of its accent, so it is found at a glance among the traffic,
  // and throws two beams of light ahead, so its heading reads at a glance too.
  if (marked) {
    FillLocal(r, at, Ellipse(0, 0, hw + 1.1f, hl + 0.9f, 24), Sdl(accent, 0.28f));
    HeadlightBeams(r, at, hw, hl);
  }
  FillLocal(r, Shifted(at, 0.25f, -0.25f), CarBody(hw, hl), SDL_Color{0, 0, 0, 80});
  const SDL_Color edge = Sdl(Shade(body, 0.45f), 1);
  FillAndOutline(r, at, CarBody(hw, hl), Sdl(body), edge);
  // Bonnet lighter than the boot: the light comes from the front.
  FillLocal(r, at, Rect(-0.8f * hw, 0.45f * hl, 0.8f * hw, 0.88f * hl), Sdl(Lighter(body, 0.18f)));
  const SDL_Color glass{40, 55, 75, 255};
  FillLocal(r, at, {{-0.82f * hw, 0.2f * hl}, {-0.68f * hw, 0.44f * hl}, {0.68f * hw, 0.44f * hl}, {0.82f * hw, 0.2f * hl}},
            glass);
  FillAndOutline(r, at, Rect(-0.78f * hw, -0.48f * hl, 0.78f * hw, 0.2f * hl), Sdl(Shade(body, 0.9f)), edge);
  FillLocal(r, at, {{-0.74f * hw, -0.66f * hl}, {-0.78f * hw, -0.48f * hl}, {0.78f * hw, -0.48f * hl}, {0.74f * hw, -0.66f * hl}},
            glass);
  if (marked) {
    // A light bar across the roof and a stripe down the bonnet.
    FillAndOutline(r, at, Rect(-0.7f * hw, -0.12f * hl, 0.7f * hw, 0.04f * hl), Sdl(accent, 1), edge);
    FillLocal(r, at, Rect(-0.12f * hw, 0.46f * hl, 0.12f * hw, 0.88f * hl), Sdl(accent, 1));
  }
  const SDL_Color headlight{255, 244, 170, 255};
  const SDL_Color taillight{200, 30, 30, 255};
  for (float side : {-1.0f, 1.0f}) {
    FillLocal(r, at, Rect(side * 0.35f * hw, 0.9f * hl, side * 0.78f * hw, 0.995f * hl), headlight);
    FillLocal(r, at, Rect(side * 0.45f * hw, -0.995f * hl, side * 0.85f * hw, -0.92f * hl), taillight);
  }
}

void PaintHelicopter(SDL_Renderer* r, const ShapePlace& at, Color body, Color accent, float altitude, double seconds) {
  const float w = at.width, l = at.length;
  const float rotor = std::max(w, l) * 0.5f;
  auto silhouette = [&](const ShapePlace& p, SDL_Color fill, SDL_Color edge, bool details) {
    FillLocal(r, p, Rect(-0.05f * w, -0.5f * l, 0.05f * w, -0.02f * l), fill);
    FillLocal(r, p, Rect(-0.18f * w, -0.5f * l, 0.18f * w, -0.43f * l), fill);
    const auto hull = Ellipse(0, 0.1f * l, 0.2f * w, 0.28f * l, 24);
    if (edge.a) {
      FillAndOutline(r, p, hull, fill, edge);
    } else {
      FillLocal(r, p, hull, fill);
    }
    if (!details) return;
    FillLocal(r, p, Ellipse(0, 0.25f * l, 0.13f * w, 0.11f * l, 16), SDL_Color{60, 90, 120, 255});
    for (float side : {-1.0f, 1.0f}) FillLocal(r, p, Rect(side * 0.24f * w, -0.12f * l, side * 0.28f * w, 0.3f * l), edge);
  };
  // The shadow falls off to the lower right as the helicopter climbs, and fades a little.
  const float drop = 0.6f + altitude * 0.9f;
  const Uint8 shade = static_cast<Uint8>(std::clamp(110.0f - altitude * 6.0f, 50.0f, 110.0f));
  ShapePlace shadow = Shifted(at, drop, -drop);
  silhouette(shadow, SDL_Color{0, 0, 0, shade}, SDL_Color{0, 0, 0, 0}, false);
  FillLocal(r, shadow, Ellipse(0, 0, rotor, rotor, 28), SDL_Color{0, 0, 0, static_cast<Uint8>(shade / 3)});

  const SDL_Color edge = Sdl(Shade(body, 0.4f), 1);
  silhouette(at, Sdl(body), edge, true);
  if (accent.a > 0) FillLocal(r, at, Rect(-0.05f * w, -0.05f * l, 0.05f * w, 0.05f * l), Sdl(accent, 1));
  // The rotor disc, faint, and its two blades turning (slowly when parked on the ground).
  FillLocal(r, at, Ellipse(0, 0.05f * l, rotor, rotor, 28), SDL_Color{230, 230, 230, 40});
  const float turn = static_cast<float>(std::fmod(seconds * (altitude > 0.1f ? 4.0 : 0.6), 1.0)) * 2 * kPi;
  for (int blade = 0; blade < 2; ++blade) {
    const float a = turn + static_cast<float>(blade) * kPi / 2;
    const float c = std::cos(a), s = std::sin(a), half = 0.09f;
    const Vec2 tip{c * rotor, 0.05f * l + s * rotor}, back{-c * rotor, 0.05f * l - s * rotor};
    const Vec2 across{-s * half, c * half};
    FillLocal(r, at,
              {{tip.x + across.x, tip.y + across.y},
               {back.x + across.x, back.y + across.y},
               {back.x - across.x, back.y - across.y},
               {tip.x - across.x, tip.y - across.y}},
              SDL_Color{35, 35, 35, 230});
  }
  FillLocal(r, at, Ellipse(0, 0.05f * l, 0.06f * w, 0.06f * w, 10), SDL_Color{30, 30, 30, 255});
}

void PaintWalker(SDL_Renderer* r, const ShapePlace& at, Color body) {
  const float w = at.width;
  FillLocal(r, Shifted(at, 0.12f, -0.12f), Ellipse(0, 0, 0.5f * w, 0.3f * w, 14), SDL_Color{0, 0, 0, 90});
  // A pale rim round a dark edge reads on grass, asphalt and the army base alike.
  const SDL_Color rim{245, 245, 235, 255};
  FillLocal(r, at, Ellipse(0, 0, 0.5f * w + 0.08f, 0.3f * w + 0.08f, 16), rim);
  FillAndOutline(r, at, Ellipse(0, 0, 0.5f * w, 0.3f * w, 16), Sdl(body), Sdl(Shade(body, 0.4f), 1));
  // The facing mark: a nose ahead of the head, in the rim's colour.
  FillAndOutline(r, at, {{-0.17f * w, 0.2f * w}, {0, 0.62f * w}, {0.17f * w, 0.2f * w}}, rim, SDL_Color{30, 30, 30, 255});
  FillAndOutline(r, at, Ellipse(0, 0.04f * w, 0.22f * w, 0.22f * w, 12), SDL_Color{90, 60, 40, 255},
                 SDL_Color{25, 20, 15, 255});
}

void PaintBuilding(SDL_Renderer* r, const ShapePlace& at, Color body) {
  const float hw = at.width / 2, hl = at.length / 2;
  const float cast = std::min(hw, hl) * 0.12f;
  // The shadow falls to the south-east; only the L the building leaves uncovered is painted.
  const SDL_Color shadow{0, 0, 0, 70};
  const ShapePlace cast_at = Shifted(at, cast, -cast);
  // In the shifted frame the building covers x up to hw - cast and z from -hl + cast.
  FillLocal(r, cast_at, Rect(hw - cast, -hl, hw, hl), shadow);
  FillLocal(r, cast_at, Rect(-hw, -hl, hw - cast, -hl + cast), shadow);
  const SDL_Color edge = Sdl(Shade(body, 0.4f), 1);
  // The walls' tops as a darker rim, the roof a step lighter inside it.
  const float inset = std::min(hw, hl) * 0.1f;
  Rim(r, at, hw, hl, inset, Sdl(Shade(body, 0.72f)));
  Outline(r, at.Polygon(Rect(-hw, -hl, hw, hl)), edge);
  FillAndOutline(r, at, Rect(-hw + inset, -hl + inset, hw - inset, hl - inset), Sdl(body), Sdl(Shade(body, 0.6f), 1));
  // Roof plant: a lift house and two units, placed the same on every block.
  const float u = std::min(hw, hl);
  const SDL_Color plant = Sdl(Lighter(Shade(body, 0.85f), 0.1f));
  FillAndOutline(r, at, Rect(0.35f * u, 0.3f * u, 0.7f * u, 0.62f * u), plant, edge);
  FillAndOutline(r, at, Rect(-0.7f * u, -0.68f * u, -0.5f * u, -0.48f * u), plant, edge);
  FillAndOutline(r, at, Rect(-0.42f * u, -0.68f * u, -0.22f * u, -0.48f * u), plant, edge);
}

void PaintRoad(SDL_Renderer* r, const ShapePlace& at, Color paving) {
  const float hw = at.width / 2, hl = at.length / 2;
  // The kerb: a lighter raised edge round the paved block, where it meets the road.
  const float kerb = 0.45f;
  Rim(r, at, hw, hl, kerb, Sdl(Lighter(paving, 0.35f)));
  Outline(r, at.Polygon(Rect(-hw, -hl, hw, hl)), Sdl(Shade(paving, 0.5f), 1));
  FillLocal(r, at, Rect(-hw + kerb, -hl + kerb, hw - kerb, hl - kerb), Sdl(paving));
}

void PaintLane(SDL_Renderer* r, const ShapePlace& at, Color paint) {
  const float hw = at.width / 2, hl = at.length / 2;
  constexpr float kDash = 2.5f, kGap = 2.0f;
  const SDL_Color colour = Sdl(paint);
  for (float z = -hl; z < hl; z += kDash + kGap) FillLocal(r, at, Rect(-hw, z, hw, std::min(hl, z + kDash)), colour);
}

void PaintProgressRing(SDL_Renderer* r, const ShapePlace& at, float progress) {
  const float outer = std::min(at.width, at.length) * 0.42f, inner = outer * 0.72f;
  constexpr int kSegments = 36;
  const int filled = static_cast<int>(std::round(std::clamp(progress, 0.0f, 1.0f) * kSegments));
  for (int i = 0; i < kSegments; ++i) {
    // Clockwise on screen from the top: the frame's +z is up, +x to the right.
    const float a0 = 2 * kPi * static_cast<float>(i) / kSegments, a1 = 2 * kPi * static_cast<float>(i + 1) / kSegments;
    const std::vector<Vec2> piece{{std::sin(a0) * inner, std::cos(a0) * inner},
                                  {std::sin(a0) * outer, std::cos(a0) * outer},
                                  {std::sin(a1) * outer, std::cos(a1) * outer},
                                  {std::sin(a1) * inner, std::cos(a1) * inner}};
    FillLocal(r, at, piece, i < filled ? SDL_Color{255, 214, 40, 255} : SDL_Color{30, 30, 30, 150});
  }
}

}  // namespace frontend
