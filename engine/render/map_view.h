#pragma once
// A UI element that shows the world from above inside its rect, as a map: the flat ground shapes
// (roads, blocks, buildings) whose `order` lies in [lowestOrder, highestOrder], simplified to their
// outlines' fill, around `centre` out to `worldRadius` (to the rect's nearer edge), north up. The
// player shows as an arrow along `playerYaw`; a target beyond the edge sits on the edge with a
// pointer towards it. The owner (the mini-map kit) moves the fields every frame.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class MapView : public Component {
 public:
  Vec3 centre{};
  float worldRadius = 60;
  int lowestOrder = -25, highestOrder = -9;
  bool showPlayer = false;
  float playerYaw = 0;  // degrees, 0 = north (+z)
  bool showTarget = false;
  Vec3 target{};
};

}  // namespace engine
