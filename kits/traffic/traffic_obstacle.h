#pragma once
// Footprints on the ground and the "how far can I go" look-ahead that traffic cars and the
// autopilot share to give way to what is in front of them.
#include <vector>

#include "engine/core/math.h"

namespace kits {

// Something to keep clear of, as an oriented rectangle on the ground.
struct TrafficObstacle {
  engine::Vec3 centre;
  engine::Vec3 forward{0, 0, 1};
  float halfLength = 1;
  float halfWidth = 1;
  const void* owner = nullptr;  // lets a mover skip its own footprint
};

// Gap from `self`'s front, along `direction`, to the nearest footprint whose side-to-side extent
// overlaps its path (plus `margin` either side); `range` when nothing is that close. `self` is
// taken as lined up with `direction`; footprints whose centre is behind it are ignored.
float FreeDistance(const TrafficObstacle& self, engine::Vec3 direction, const std::vector<TrafficObstacle>& others,
                   float range, float margin = 0.3f);

// The footprints of `all` whose centre lies within `reach` of `at` on both ground axes, widened
// by each one's own half length and half width: every footprint that FreeDistance from `at`
// with `range` + its own half length up to `reach` can see, and every one that a footprint at
// `at` reaching `reach` can overlap. Those give the same answers over `out` as over `all`.
void ObstaclesNear(engine::Vec3 at, float reach, const std::vector<TrafficObstacle>& all,
                   std::vector<TrafficObstacle>& out);

// Which car is crossing each junction. One car at a time is allowed into a junction, so cars
// coming from different ways never lock each other up in the middle of it.
class JunctionClaims {
 public:
  // True when `node` was free (it is now `car`'s) or already `car`'s.
  bool Claim(int node, const void* car);
  void Release(int node, const void* car);
  void ReleaseAll(const void* car);
  // Drops the claims of cars `alive` says are gone.
  template <typename Alive>
  void ReleaseGone(Alive alive) {
    for (const void*& owner : owners_)
      if (owner && !alive(owner)) owner = nullptr;
  }
  const void* Owner(int node) const;

 private:
  std::vector<const void*> owners_;  // by node
};

// Ground distance from `point` to the nearest point of `o` (0 inside it).
float DistanceTo(engine::Vec3 point, const TrafficObstacle& o);

// Whether two footprints overlap, each shrunk by `slack` on every side (separating axes).
bool FootprintsOverlap(const TrafficObstacle& a, const TrafficObstacle& b, float slack = 0);

}  // namespace kits
