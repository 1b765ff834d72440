#pragma once
// Footprints on the ground and the "how far can I go" look-ahead that traffic cars and the
// autopilot share to give way to what is in front of them.
#include <cstdint>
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

// The same footprints as ObstaclesNear over `all`, in the same order, found through a grid of
// where `all`'s centres were when it was laid out: only the footprints in the cells that `reach`
// (plus how far any of them has moved since) can span are tested. The grid is laid out again
// only once something moved far or the list changed size. Whoever owns `all` refreshes the
// index once it is filled and tells it of every footprint it replaces; a list of another size
// than the one indexed is walked whole.
class ObstacleIndex {
 public:
  void Refresh(const std::vector<TrafficObstacle>& all);
  // `all[i]` was replaced.
  void Moved(const std::vector<TrafficObstacle>& all, std::size_t i);
  void Near(engine::Vec3 at, float reach, const std::vector<TrafficObstacle>& all,
            std::vector<TrafficObstacle>& out) const;

 private:
  void LayOut(const std::vector<TrafficObstacle>& all);
  // Widens the bounds by o's size and by how far it is from where it was laid out.
  void Take(const TrafficObstacle& o, std::size_t i);
  int Column(float x) const;  // clamped to the grid, so what lies outside it falls in its edge cells
  int Row(float z) const;

  std::size_t size_ = 0;
  bool usable_ = false;
  float minX_ = 0, minZ_ = 0;
  int columns_ = 1, rows_ = 1;
  std::vector<std::uint32_t> cellStart_;  // by cell, row by row, into byCell_; one more at the end
  std::vector<std::uint32_t> byCell_;     // indices in `all`, grouped by cell, ascending in each
  std::vector<int> cellOf_;               // by index in `all`
  std::vector<engine::Vec3> laidOutAt_;   // by index in `all`
  float mostLength_ = 0, mostWidth_ = 0;  // the largest half length and half width since laid out
  float moved_ = 0;                       // the farthest any centre got from where it was laid out, on either axis
  mutable std::vector<std::uint32_t> picked_;
};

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
