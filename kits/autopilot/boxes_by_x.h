#pragma once
// A set of ground boxes for asking, many times over, whether a point lies in any of them
// (PointInBox with one margin): the boxes are kept sorted by the x of their centre, and a point
// is tested only against those in its stretch of x. The answer is PointInBox's over all of them.
#include <vector>

#include "engine/core/math.h"
#include "kits/common/ground_math.h"

namespace kits {

class BoxesByX {
 public:
  BoxesByX() = default;
  BoxesByX(const std::vector<GroundBox>& boxes, float margin);
  bool AnyHolds(engine::Vec3 p) const;

 private:
  std::vector<GroundBox> boxes_;  // ascending by centre x when sorted_
  std::vector<float> xs_;
  float margin_ = 0;
  float reach_ = 0;      // farther than this off a box's centre along x, no point is in it
  bool sorted_ = false;  // false when a box's numbers are not finite: every box is tested
};

}  // namespace kits
