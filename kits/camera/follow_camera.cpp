#include "kits/camera/follow_camera.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "kits/common/first_component.h"
#include "kits/common/ground_math.h"

namespace kits {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kGoalRefreshSeconds = 0.25f;

bool Inside(const Rect& r, Vec2 p) { return p.x > r.x && p.y > r.y && p.x < r.x + r.width && p.y < r.y + r.height; }
bool OnCanvas(Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= engine::kCanvasWidth && p.y <= engine::kCanvasHeight; }

}  // namespace

Vec3 FollowCamera::Goal() const {
  Vec3 p = target->transform.position();
  if (lookAheadSeconds > 0) {
    if (auto* rb = target->GetComponentInParent<engine::Rigidbody>()) {
      Vec3 lead = Flat(rb->velocity()) * lookAheadSeconds;
      const float l = Length2(lead);
      if (l > maxLookAhead) lead = lead * (maxLookAhead / l);
      p = p + lead;
    }
  }
  return {p.x, height, p.z};
}

Vec2 FollowCamera::CanvasPoint(Vec3 world, Vec3 at) const {
  const auto* camera = gameObject().GetComponent<engine::Camera>();
  return CanvasPointAt(world, at, camera ? engine::kCanvasHeight / std::max(1.0f, camera->viewHeight) : 0.0f);
}

Vec2 FollowCamera::CanvasPointAt(Vec3 world, Vec3 at, float scale) {
  // North up: +x to the right, +z up the screen.
  return {engine::kCanvasWidth / 2 + (world.x - at.x) * scale, engine::kCanvasHeight / 2 - (world.z - at.z) * scale};
}

Vec3 FollowCamera::ClearOfHud(Vec3 at) {
  const auto* camera = FirstComponent(gameObject(), camera_);
  if (!camera || camera->coveredBy.empty() || followYaw) return at;
  const float scale = engine::kCanvasHeight / std::max(1.0f, camera->viewHeight);
  const float pad = clearance * scale;
  std::vector<Rect>& covers = covers_;
  covers.clear();
  coverRects_.resize(camera->coveredBy.size());
  for (std::size_t i = 0; i < camera->coveredBy.size(); ++i) {
    engine::GameObject* o = camera->coveredBy[i].Get();
    if (!o || !o->activeInHierarchy()) continue;
    if (auto* r = FirstComponent(*o, coverRects_[i])) {
      const Rect c = r->CanvasRect();
      covers.push_back({c.x - pad, c.y - pad, c.width + 2 * pad, c.height + 2 * pad});
    }
  }
  if (covers.empty()) return at;

  goalAge_ += engine::Time::unscaledDeltaTime();
  if (!goalTag.empty() && (goalAge_ >= kGoalRefreshSeconds || (goal_ && !goal_->activeInHierarchy()))) {
    goalAge_ = 0;
    goal_ = engine::Engine::Current().FindWithTag(goalTag);
  }
  std::vector<Vec3>& points = points_;
  points.assign(1, target->transform.position());
  if (engine::GameObject* g = goal_.Get(); g && g->activeInHierarchy()) {
    const Vec3 goal = g->transform.position();
    if (OnCanvas(CanvasPointAt(goal, at, scale))) points.push_back(goal);
  }

  // How many of the points (the target weighs more than the goal) a view leaves covered or off
  // the canvas.
  auto cost = [&](Vec3 view) {
    int covered = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Vec2 p = CanvasPointAt(points[i], view, scale);
      bool bad = !OnCanvas(p);
      for (const Rect& r : covers) bad = bad || Inside(r, p);
      if (bad) covered += i == 0 ? 2 : 1;
    }
    return covered;
  };
  // Each covered point suggests four ways out of its cover: the view moves the least that
  // takes it just past an edge. Out of one cover and into the next (the bar, then the map
  // under it) takes another round.
  for (int round = 0; round < 3; ++round) {
    const int now = cost(at);
    if (now == 0) break;
    int best = std::numeric_limits<int>::max();
    Vec3 chosen = at;
    float chosenShift = std::numeric_limits<float>::max();
    for (const Vec3& world : points) {
      const Vec2 p = CanvasPointAt(world, at, scale);
      for (const Rect& r : covers) {
        if (!Inside(r, p)) continue;
        const Vec2 moves[] = {{r.x - p.x - 1, 0}, {r.x + r.width - p.x + 1, 0}, {0, r.y - p.y - 1}, {0, r.y + r.height - p.y + 1}};
        for (const Vec2& m : moves) {
          // The point moves on the canvas by m: the view moves the other way in x; down the
          // canvas is south, so the view moves north for a point to go down.
          const Vec3 view{at.x - m.x / scale, at.y, at.z + m.y / scale};
          // Never worse; the fewest covered, then the least move.
          const int c = cost(view);
          const float shift = engine::GroundLength(m.x, m.y);
          if (c <= now && (c < best || (c == best && shift < chosenShift))) {
            best = c;
            chosen = view;
            chosenShift = shift;
          }
        }
      }
    }
    if (chosen.x == at.x && chosen.z == at.z) break;
    at = chosen;
  }
  return at;
}

void FollowCamera::Snap() {
  if (!target) return;
  transform().SetPosition(ClearOfHud(Goal()));
  if (followYaw) transform().SetYaw(target->transform.yaw());
}

void FollowCamera::OnEnable() { Snap(); }

void FollowCamera::LateUpdate() {
  if (!target) return;
  const Vec3 goal = Goal();
  const float dt = engine::Time::deltaTime();
  // Frame-rate independent easing: the same share of the gap closes per second at any rate.
  const float k = smoothing > 0 ? 1 - std::exp(-smoothing * dt) : 1.0f;
  // The easing follows the vehicle; keeping the HUD clear is a bound on where the view may be.
  transform().SetPosition(ClearOfHud(Lerp(transform().position(), goal, k)));
  if (followYaw) {
    const float yaw = transform().yaw();
    transform().SetYaw(yaw + DeltaAngle(yaw, target->transform.yaw()) * k);
  }
}

}  // namespace kits
