#pragma once
// Small components that keep the vehicles' drawn look in step with play: the guiding arrow
// circling beside the vehicle (pointing the way, never covering it), the helicopter's height
// (its shadow drops away as it takes off), and the parking ring of a checkpoint filling over the
// three seconds while the marker shows the vehicle parked.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/render.h"

namespace rescue::scenes {

// On the arrow, a child of the vehicle: after the arrow has turned to its target, it is placed
// `radius` world units from the vehicle's centre in the direction it points.
class ArrowBeside : public engine::Component {
 public:
  float radius = 4.5f;
  void LateUpdate() override;
};

// On the helicopter: its drawn altitude climbs to `cruise` while it flies and sinks to the ground
// when it lands, at `climbRate` units per second of game time.
class HeliHeight : public engine::Component {
 public:
  float cruise = 6;
  float climbRate = 5;
  void Update() override;
};

// On a checkpoint's marker: while the marker is red (the vehicle parked in the zone) its ring
// fills over `seconds` of game time; any other colour empties it.
class ParkingRing : public engine::Component {
 public:
  float seconds = 3;
  void Update() override;
  float elapsed() const { return elapsed_; }

 private:
  float elapsed_ = 0;
};

}  // namespace rescue::scenes
