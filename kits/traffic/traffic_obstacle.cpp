#include "kits/traffic/traffic_obstacle.h"

#include <algorithm>
#include <cmath>

#include "kits/common/ground_math.h"

namespace kits {

namespace {
// Half the extent of a footprint measured along `axis`.
float Extent(const TrafficObstacle& o, engine::Vec3 axis) {
  return std::abs(Dot2(o.forward, axis)) * o.halfLength + std::abs(Dot2(RightOf(o.forward), axis)) * o.halfWidth;
}
}  // namespace

float FreeDistance(const TrafficObstacle& self, engine::Vec3 direction, const std::vector<TrafficObstacle>& others,
                   float range, float margin) {
  const engine::Vec3 across = RightOf(direction);
  // `self` is about to travel along `direction`, so it is measured as if lined up with it: a car
  // half-way round a corner still only needs its own width of road.
  const float myAlong = self.halfLength;
  const float myAcross = self.halfWidth;
  float free = range;
  for (const TrafficObstacle& o : others) {
    if (o.owner && o.owner == self.owner) continue;
    const engine::Vec3 rel = Flat(o.centre - self.centre);
    const float reach = range + myAlong + o.halfLength + o.halfWidth;
    if (std::abs(rel.x) > reach || std::abs(rel.z) > reach) continue;
    const float ahead = Dot2(rel, direction);
    if (ahead <= 0) continue;
    if (std::abs(Dot2(rel, across)) >= myAcross + Extent(o, across) + margin) continue;
    free = std::min(free, ahead - myAlong - Extent(o, direction));
  }
  return free;
}

void ObstaclesNear(engine::Vec3 at, float reach, const std::vector<TrafficObstacle>& all,
                   std::vector<TrafficObstacle>& out) {
  out.clear();
  for (const TrafficObstacle& o : all) {
    const engine::Vec3 rel = Flat(o.centre - at);
    const float within = reach + o.halfLength + o.halfWidth;
    if (std::abs(rel.x) <= within && std::abs(rel.z) <= within) out.push_back(o);
  }
}

namespace {
constexpr float kCellSize = 16;     // metres, about what a car's look-ahead spans
constexpr int kMostCells = 64;      // along each axis
constexpr float kFarthest = 1e6f;   // beyond this the grid's arithmetic is too coarse to trust
constexpr float kCellSlack = 1;     // metres added to the span looked at, against rounding
constexpr float kLayOutAgain = 2;   // metres moved since the last lay-out that call for a new one

bool OnTheMap(float v) { return std::abs(v) < kFarthest; }  // false for NaN too
}  // namespace

int ObstacleIndex::Column(float x) const {
  // Truncation rounds the same way as x grows; what it gets wrong below zero the clamp puts right.
  return std::clamp(static_cast<int>((x - minX_) * (1 / kCellSize)), 0, columns_ - 1);
}

int ObstacleIndex::Row(float z) const {
  return std::clamp(static_cast<int>((z - minZ_) * (1 / kCellSize)), 0, rows_ - 1);
}

void ObstacleIndex::Take(const TrafficObstacle& o, std::size_t i) {
  if (!OnTheMap(o.centre.x) || !OnTheMap(o.centre.z) || !std::isfinite(o.halfLength) || !std::isfinite(o.halfWidth)) {
    usable_ = false;
    return;
  }
  mostLength_ = std::max(mostLength_, o.halfLength);
  mostWidth_ = std::max(mostWidth_, o.halfWidth);
  const engine::Vec3 was = laidOutAt_[i];
  moved_ = std::max({moved_, std::abs(o.centre.x - was.x), std::abs(o.centre.z - was.z)});
}

void ObstacleIndex::LayOut(const std::vector<TrafficObstacle>& all) {
  size_ = all.size();
  usable_ = true;
  mostLength_ = mostWidth_ = moved_ = 0;
  laidOutAt_.resize(all.size());
  cellOf_.resize(all.size());
  byCell_.resize(all.size());
  if (all.empty()) return;
  float maxX = all[0].centre.x, maxZ = all[0].centre.z;
  minX_ = maxX;
  minZ_ = maxZ;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const engine::Vec3 c = all[i].centre;
    laidOutAt_[i] = c;
    Take(all[i], i);
    if (!usable_) return;  // a NaN or a far-off footprint has no cell
    minX_ = std::min(minX_, c.x);
    minZ_ = std::min(minZ_, c.z);
    maxX = std::max(maxX, c.x);
    maxZ = std::max(maxZ, c.z);
  }
  columns_ = std::min(kMostCells, static_cast<int>((maxX - minX_) * (1 / kCellSize)) + 1);
  rows_ = std::min(kMostCells, static_cast<int>((maxZ - minZ_) * (1 / kCellSize)) + 1);
  cellStart_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
  for (std::size_t i = 0; i < all.size(); ++i) {
    cellOf_[i] = Row(all[i].centre.z) * columns_ + Column(all[i].centre.x);
    ++cellStart_[static_cast<std::size_t>(cellOf_[i]) + 1];
  }
  for (std::size_t k = 1; k < cellStart_.size(); ++k) cellStart_[k] += cellStart_[k - 1];
  std::vector<std::uint32_t>& fill = picked_;
  fill.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (std::size_t i = 0; i < all.size(); ++i) byCell_[fill[static_cast<std::size_t>(cellOf_[i])]++] = static_cast<std::uint32_t>(i);
}

void ObstacleIndex::Refresh(const std::vector<TrafficObstacle>& all) {
  if (!usable_ || all.size() != size_) {
    LayOut(all);
    return;
  }
  for (std::size_t i = 0; i < all.size() && usable_; ++i) Take(all[i], i);
  if (!usable_ || moved_ > kLayOutAgain) LayOut(all);
}

void ObstacleIndex::Moved(const std::vector<TrafficObstacle>& all, std::size_t i) {
  if (usable_ && all.size() == size_ && i < all.size()) Take(all[i], i);
}

void ObstacleIndex::Near(engine::Vec3 at, float reach, const std::vector<TrafficObstacle>& all,
                         std::vector<TrafficObstacle>& out) const {
  // No footprint is farther off on either axis than `bound` and still near: each one's own
  // widening is at most the largest half length plus the largest half width, added in the same
  // order. Its cell is where it was laid out, up to moved_ from where it is now; the cells looked
  // at cover both with a metre to spare.
  const float bound = reach + mostLength_ + mostWidth_;
  if (!usable_ || all.size() != size_ || all.empty() || !OnTheMap(at.x) || !OnTheMap(at.z) || !(bound < kFarthest)) {
    ObstaclesNear(at, reach, all, out);
    return;
  }
  const float span = bound + moved_ + kCellSlack;
  const int left = Column(at.x - span), right = Column(at.x + span);
  const int bottom = Row(at.z - span), top = Row(at.z + span);
  picked_.clear();
  for (int row = bottom; row <= top; ++row) {
    // The cells of a row from left to right are one run of byCell_.
    const std::uint32_t* it = byCell_.data() + cellStart_[static_cast<std::size_t>(row * columns_ + left)];
    const std::uint32_t* end = byCell_.data() + cellStart_[static_cast<std::size_t>(row * columns_ + right) + 1];
    for (; it != end; ++it) {
      const TrafficObstacle& o = all[*it];
      const engine::Vec3 rel = Flat(o.centre - at);
      const float within = reach + o.halfLength + o.halfWidth;
      if (std::abs(rel.x) <= within && std::abs(rel.z) <= within) picked_.push_back(*it);
    }
  }
  // In the order of `all`, as the walk over the whole list gives them.
  for (std::size_t k = 1; k < picked_.size(); ++k)
    for (std::size_t j = k; j > 0 && picked_[j - 1] > picked_[j]; --j) std::swap(picked_[j - 1], picked_[j]);
  out.clear();
  for (std::uint32_t i : picked_) out.push_back(all[i]);
}

bool JunctionClaims::Claim(int node, const void* car) {
  if (node < 0) return false;
  if (static_cast<std::size_t>(node) >= owners_.size()) owners_.resize(static_cast<std::size_t>(node) + 1, nullptr);
  const void*& owner = owners_[static_cast<std::size_t>(node)];
  if (owner && owner != car) return false;
  owner = car;
  return true;
}

void JunctionClaims::Release(int node, const void* car) {
  if (node >= 0 && static_cast<std::size_t>(node) < owners_.size() && owners_[static_cast<std::size_t>(node)] == car)
    owners_[static_cast<std::size_t>(node)] = nullptr;
}

void JunctionClaims::ReleaseAll(const void* car) {
  for (const void*& owner : owners_)
    if (owner == car) owner = nullptr;
}

const void* JunctionClaims::Owner(int node) const {
  return node >= 0 && static_cast<std::size_t>(node) < owners_.size() ? owners_[static_cast<std::size_t>(node)] : nullptr;
}

float DistanceTo(engine::Vec3 point, const TrafficObstacle& o) {
  const engine::Vec3 d = Flat(point - o.centre);
  const float along = std::max(0.0f, std::abs(Dot2(d, o.forward)) - o.halfLength);
  const float across = std::max(0.0f, std::abs(Dot2(d, RightOf(o.forward))) - o.halfWidth);
  return engine::GroundLength(along, across);
}

bool FootprintsOverlap(const TrafficObstacle& a, const TrafficObstacle& b, float slack) {
  const engine::Vec3 d = Flat(b.centre - a.centre);
  const float reach = a.halfLength + a.halfWidth + b.halfLength + b.halfWidth;
  if (std::abs(d.x) > reach || std::abs(d.z) > reach) return false;
  const TrafficObstacle sa{a.centre, a.forward, a.halfLength - slack, a.halfWidth - slack, nullptr};
  const TrafficObstacle sb{b.centre, b.forward, b.halfLength - slack, b.halfWidth - slack, nullptr};
  for (const engine::Vec3& axis : {a.forward, RightOf(a.forward), b.forward, RightOf(b.forward)})
    if (std::abs(Dot2(d, axis)) >= Extent(sa, axis) + Extent(sb, axis)) return false;
  return true;
}

}  // namespace kits
