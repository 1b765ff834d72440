#include "kits/autopilot/boxes_by_x.h"

#include <algorithm>
#include <cmath>

namespace kits {

BoxesByX::BoxesByX(const std::vector<GroundBox>& boxes, float margin) : boxes_(boxes), margin_(margin) {
  sorted_ = std::isfinite(margin) && std::all_of(boxes_.begin(), boxes_.end(), [](const GroundBox& b) {
              return std::isfinite(b.centre.x) && std::isfinite(b.halfX) && std::isfinite(b.halfZ);
            });
  if (!sorted_) return;
  std::sort(boxes_.begin(), boxes_.end(), [](const GroundBox& a, const GroundBox& b) { return a.centre.x < b.centre.x; });
  for (const GroundBox& b : boxes_) {
    xs_.push_back(b.centre.x);
    // However a box is turned, no point of it is further off its centre along x than its two
    // half sides and the margin on both; a metre more covers any rounding.
    reach_ = std::max(reach_, (std::abs(b.halfX) + std::abs(b.halfZ) + 2 * std::abs(margin)) * 1.01f + 1.01f);
  }
}

bool BoxesByX::AnyHolds(engine::Vec3 p) const {
  if (!sorted_ || !std::isfinite(p.x))
    return std::any_of(boxes_.begin(), boxes_.end(), [&](const GroundBox& b) { return PointInBox(p, b, margin_); });
  // p.x - x shrinks as x grows, so the boxes within reach make one run of the sorted ones.
  const auto first = std::partition_point(xs_.begin(), xs_.end(), [&](float x) { return p.x - x > reach_; });
  const auto last = std::partition_point(first, xs_.end(), [&](float x) { return p.x - x >= -reach_; });
  for (auto it = first; it != last; ++it)
    if (PointInBox(p, boxes_[static_cast<std::size_t>(it - xs_.begin())], margin_)) return true;
  return false;
}

}  // namespace kits
