/*
 * Shows a panel centred on the chosen marker, with a pointer towards a target. Create builds the
 * panel and its two dots, which later code finds again by name, so those names must stay in step.
 * Each LateUpdate picks the marker, hides the panel if there is none, finds the target, and passes
 * the positions to the MapView. The target's dot is placed separately, clamped to the panel's
 * edge.
 */
#include "kits/minimap/mini_map.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/map_view.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "kits/common/first_component.h"

namespace kits {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr const char* kPanel = "MapPanel";
constexpr const char* kPlayerDot = "PlayerDot";
constexpr const char* kTargetDot = "TargetDot";
constexpr float kTargetRefreshSeconds = 0.25f;  // the target changes rarely; no scene walk per frame

void AddImage(engine::GameObject& o, Vec2 anchor, Vec2 position, Vec2 size, engine::Color color) {
  auto& r = o.AddComponent<engine::RectTransform>();
  r.anchor = anchor;
  r.anchoredPosition = position;
  r.size = size;
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = std::make_shared<engine::Sprite>();
  image.sprite->name = o.name;
  image.color = color;
}
}  // namespace

MiniMap& MiniMap::Create(engine::GameObject* parent, std::string name) {
  MiniMap* made = nullptr;
  engine::Engine::Current().Instantiate(
      std::move(name),
      [&](engine::GameObject& o) {
        o.AddComponent<engine::Canvas>().sortOrder = 5;
        auto& map = o.AddComponent<MiniMap>();
        // Half the panel plus a 10 unit gap, pushed inwards from whichever corner is chosen: for a
        // panel of 200 at corner {1, 0} the position is {-110, 110}.
        const float half = map.panelSize * 0.5f + 10;
        engine::GameObject& panel = o.CreateChild(kPanel);
        AddImage(panel, map.corner, {map.corner.x > 0.5f ? -half : half, map.corner.y > 0.5f ? -half : half},
                 {map.panelSize, map.panelSize}, {0.1f, 0.12f, 0.14f, 1});
        // The map's streets, the player's heading and the target's pointer are drawn by the view;
        // the dots stay as the places the map has decided, clear.
        panel.AddComponent<engine::MapView>();
        AddImage(panel.CreateChild(kPlayerDot), {0.5f, 0.5f}, {}, {12, 12}, {0.2f, 0.6f, 1, 0});
        AddImage(panel.CreateChild(kTargetDot), {0.5f, 0.5f}, {}, {12, 12}, {1, 0.25f, 0.2f, 0});
        // Set inside the callback and dereferenced after Instantiate, so this relies on the
        // callback having run by then.
        made = &map;
      },
      parent);
  return *made;
}

engine::GameObject* MiniMap::Panel() const { return gameObject().FindChild(kPanel); }

// An explicitly set target wins outright; otherwise the tag lookup is cached. The cache is renewed
// on the timer, or at once when the cached object goes inactive. Unscaled time keeps the refresh
// running while game time is paused.
engine::GameObject* MiniMap::FindTarget() {
  if (target) return target;
  targetAge_ += engine::Time::unscaledDeltaTime();
  if (targetAge_ >= kTargetRefreshSeconds || (cachedTarget_ && !cachedTarget_->activeInHierarchy())) {
    targetAge_ = 0;
    cachedTarget_ = engine::Engine::Current().FindWithTag(targetTag);
  }
  return cachedTarget_.Get();
}

// Places everything once up front, so the panel need not wait for the first LateUpdate.
void MiniMap::Start() { LateUpdate(); }

void MiniMap::LateUpdate() {
  // An index out of range and a null marker both end as no marker, which hides the panel.
  followed_ = index >= 0 && index < static_cast<int>(markers.size()) ? markers[static_cast<std::size_t>(index)] : nullptr;
  shown_ = followed_ != nullptr;
  engine::GameObject* panel = Panel();
  if (panel && panel->activeSelf() != shown_) panel->SetActive(shown_);
  if (!shown_) return;

  engine::GameObject* goal = FindTarget();
  targetShown_ = goal != nullptr;
  const Vec3 centre = followed_->transform.position();
  const Vec3 goalAt = goal ? goal->transform.position() : Vec3{};
  if (goal) {
    const Vec3 d = goalAt - centre;
    // Canvas units per world unit; the floor of 1 prevents division by zero. With a panel of 200
    // and a radius of 50 the scale is 2, so a goal 30 east and 10 north lands at {60, -20}.
    const float scale = panelSize * 0.5f / std::max(1.0f, worldRadius);
    // North (+z) is up on the map; canvas y grows downwards.
    Vec2 dot{d.x * scale, -d.z * scale};
    const float edge = panelSize * 0.5f - 6;
    const float far = std::max(std::abs(dot.x), std::abs(dot.y));
    // Scaling both axes by the same factor keeps the direction true while the dot stops 6 units
    // inside the edge. For a panel of 200, {200, 50} becomes {94, 23.5}.
    if (far > edge) dot = dot * (edge / far);
    targetDot_ = dot;
  }
  // Comes after the target work, so targetShown_ and targetDot_ are current even without a panel.
  if (!panel) return;
  if (auto* view = FirstComponent(*panel, view_)) {
    view->centre = centre;
    view->worldRadius = worldRadius;
    view->showPlayer = true;
    view->playerYaw = followed_->transform.yaw();
    view->showTarget = targetShown_;
    // With no goal the view keeps its previous target position, which showTarget has just turned
    // off.
    if (goal) view->target = goalAt;
  }
  if (engine::GameObject* dotObject = panel->FindChild(kTargetDot)) {
    if (dotObject->activeSelf() != targetShown_) dotObject->SetActive(targetShown_);
    if (auto* r = FirstComponent(*dotObject, dotRect_)) r->anchoredPosition = targetDot_;
  }
}

}  // namespace kits
