#pragma once
// A polyline on the ground that the autopilot follows: where along it the vehicle has got to,
// the point a little further on to steer at, and the next corner to slow down for.
#include <vector>

#include "engine/core/math.h"

namespace kits {

class Route {
 public:
  Route() = default;
  explicit Route(std::vector<engine::Vec3> points);

  bool empty() const { return points_.size() < 2; }
  const std::vector<engine::Vec3>& points() const { return points_; }
  float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  engine::Vec3 end() const { return points_.empty() ? engine::Vec3{} : points_.back(); }

  // Moves the progress to the point of the route nearest `position`, looking only a little
  // ahead of where it was so that a route that doubles back does not skip its middle.
  float Track(engine::Vec3 position);
  float progress() const { return progress_; }
  float remaining() const { return length() - progress_; }
  engine::Vec3 PointAt(float distance) const;

  struct Corner {
    float distance = 0;  // from the current progress
    float angle = 0;     // how sharply it turns, degrees (0 = straight on)
  };
  // The corners within `window` ahead of the progress, nearest first.
  std::vector<Corner> CornersAhead(float window) const;

 private:
  std::vector<engine::Vec3> points_;
  std::vector<float> cumulative_;  // route length at each point
  float progress_ = 0;
  std::size_t segment_ = 0;
};

}  // namespace kits
