/*
 * Turns a position into a distance along a polyline, and a distance back into a point, through a
 * table of running ground lengths built once with the points. Track moves the progress and its
 * segment on together, and CornersAhead measures from that progress, so Track has to run first
 * whenever the position changes. PointAt needs only the table.
 */
#include "kits/autopilot/route.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kits/common/ground_math.h"

namespace kits {

using engine::Vec3;

namespace {
constexpr std::size_t kSegmentsLookedAhead = 3;
}

Route::Route(std::vector<Vec3> points) : points_(std::move(points)) {
  // Repeated points make zero-length segments with no direction; drop them.
  std::vector<Vec3> clean;
  for (const Vec3& p : points_)
    if (clean.empty() || engine::GroundDistance(clean.back(), p) > 1e-3f) clean.push_back(p);
  points_ = std::move(clean);
  cumulative_.assign(points_.size(), 0);
  for (std::size_t i = 1; i < points_.size(); ++i)
    cumulative_[i] = cumulative_[i - 1] + engine::GroundDistance(points_[i - 1], points_[i]);
}

float Route::Track(Vec3 position) {
  if (empty()) return 0;
  float best = std::numeric_limits<float>::max();
  float bestProgress = progress_;
  std::size_t bestSegment = segment_;
  // With ten points and segment 2 this is min(9, 6), so segments 2 to 5 are searched.
  const std::size_t last = std::min(points_.size() - 1, segment_ + 1 + kSegmentsLookedAhead);
  for (std::size_t i = segment_; i < last; ++i) {
    const Vec3 a = points_[i], ab = Flat(points_[i + 1] - a);
    const float len2 = Dot2(ab, ab);
    const float t = len2 > 0 ? std::clamp(Dot2(Flat(position - a), ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = engine::GroundDistance(position, a + ab * t);
    // At a shared corner both segments are equally near; the margin keeps the earlier one.
    if (d < best - 1e-4f) {
      best = d;
      bestSegment = i;
      bestProgress = cumulative_[i] + t * (cumulative_[i + 1] - cumulative_[i]);
    }
  }
  // Progress never falls, even when the vehicle backs up.
  if (bestProgress >= progress_) {
    progress_ = bestProgress;
    segment_ = bestSegment;
  }
  return progress_;
}

Vec3 Route::PointAt(float distance) const {
  if (points_.empty()) return {};
  if (distance <= 0) return points_.front();
  if (distance >= length()) return points_.back();
  // For lengths 0, 10, 30 and distance 15, i is 1 and the share 0.25; the returns above keep i + 1
  // in range.
  const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
  const std::size_t i = static_cast<std::size_t>(it - cumulative_.begin()) - 1;
  const float span = cumulative_[i + 1] - cumulative_[i];
  return Lerp(points_[i], points_[i + 1], span > 0 ? (distance - cumulative_[i]) / span : 0);
}

std::vector<Route::Corner> Route::CornersAhead(float window) const {
  std::vector<Corner> out;
  for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
    const float at = cumulative_[i] - progress_;
    // A corner just passed still counts, at distance 0, for another half unit.
    if (at < -0.5f) continue;
    if (at > window) break;
    const float turn = std::abs(DeltaAngle(YawOf(points_[i] - points_[i - 1]), YawOf(points_[i + 1] - points_[i])));
    out.push_back({std::max(0.0f, at), turn});
  }
  return out;
}

}  // namespace kits
