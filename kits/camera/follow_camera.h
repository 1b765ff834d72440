#pragma once
// Keeps its object (usually one with an engine Camera) above a target, looking down, a little
// ahead of where the target is heading so the player sees the road in front of the vehicle.
// Given the HUD elements that cover the view (its engine Camera's `coveredBy`), it also keeps the
// target and the goal (the active object tagged `goalTag`, while it is in view) out from under
// them, moving the view the least that does it; the target comes first when both cannot be clear.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace kits {

class FollowCamera : public engine::Component {
 public:
  engine::GameObject* target = nullptr;
  float height = 30;              // y of the camera above the ground
  float lookAheadSeconds = 0.4f;  // leads the target by its velocity times this (0 = none)
  float maxLookAhead = 8;         // world units
  float smoothing = 6;            // per second; 0 snaps to the target every frame
  bool followYaw = false;         // turn with the target instead of keeping north up

  std::string goalTag;            // the goal kept clear of them while in view; empty: none
  float clearance = 3;            // world units kept between a point and a covering element

  // Jumps to the target at once (also done on enabling, so a shown camera never swoops in).
  void Snap();
  // Where on the reference canvas (1280 x 720, origin top left) a world point shows from the
  // camera at `at`; needs the engine Camera on the same object (else the canvas centre).
  engine::Vec2 CanvasPoint(engine::Vec3 world, engine::Vec3 at) const;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::Vec3 Goal() const;
  engine::Vec3 ClearOfHud(engine::Vec3 at);
  // CanvasPoint for a camera whose canvas units per world unit are `scale`.
  static engine::Vec2 CanvasPointAt(engine::Vec3 world, engine::Vec3 at, float scale);
  engine::Ref<engine::GameObject> goal_;
  float goalAge_ = 1e9f;
  // Room for one frame's covering rects and kept-clear points, reused from frame to frame.
  std::vector<engine::Rect> covers_;
  std::vector<engine::Vec3> points_;
  // The components read every frame, looked up again once they go (or the list names another).
  engine::Ref<engine::Camera> camera_;
  std::vector<engine::Ref<engine::RectTransform>> coverRects_;
};

}  // namespace kits
