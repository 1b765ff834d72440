/*
 * Puts a mission's trigger zones at known places and moves the vehicle between them by setting its
 * position. Contacts are reported by the physics step, so each move is followed by a frame before
 * a test looks at the result. The accessors look objects up through the mission controller on
 * every call, so they need a started mission.
 */
#include "tests/game/trigger_fixture.h"

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "game/counter_check_point.h"
#include "game/followarrow.h"
#include "game/game_controller.h"
#include "kits/layers.h"

namespace rescue::testing {

// Layer collisions are global to Physics, so they are reset here to keep one test's setup out of
// the next.
TriggerTest::~TriggerTest() { engine::Physics::ResetLayerCollisions(); }

void TriggerTest::StartWithTriggers(int mode, int level, const MissionSetup& s) {
  kits::SetUpLayers();
  StartMission(mode, level, s);
  // The level's own zones, parking trigger and arrow, moved where the cases can reach them.
  GameController_& mission = controller();
  // Index i goes to x = 20 * (i + 1), so checkpoint number 1 is at 20 and number 3 at 60, matching
  // the numbering from 1 used by checkpoint().
  for (std::size_t i = 0; i < mission._checkpoints.size(); ++i)
    mission._checkpoints[i]->transform.SetPosition({kSpacing * static_cast<float>(i + 1), 0, 0});
  vehicle().transform.SetPosition(kAway);
  vehicleEntry().transform.SetPosition(kEntry);
  Frames(1);  // the triggers' first frame
}

engine::GameObject& TriggerTest::vehicle() { return *controller().player; }
engine::GameObject& TriggerTest::vehicleEntry() {
  return *controller().gameObject().FindChild("vehicleEntry");
}
// Number 1 is index 0. at() throws for a number beyond the list, and also for 0, which wraps to a
// huge index.
engine::GameObject& TriggerTest::checkpoint(int number) { return *controller()._checkpoints.at(number - 1); }
// Relies on the marker being the checkpoint's first child.
engine::GameObject& TriggerTest::marker(int number) { return *checkpoint(number).Child(0); }
engine::Color TriggerTest::markerColor(int number) { return marker(number).GetComponent<engine::ShapeRenderer>()->color; }
CounterCheckPoint& TriggerTest::parking() { return *vehicle().GetComponent<CounterCheckPoint>(); }
followarrow& TriggerTest::arrow() { return *vehicle().FindChild("Arrow")->GetComponent<followarrow>(); }

double TriggerTest::ParkIn(int number) {
  vehicle().transform.SetPosition(checkpoint(number).transform.position());
  Frames(1);
  return engine::Time::time();
}

void TriggerTest::DriveAway() {
  vehicle().transform.SetPosition(kAway);
  Frames(1);
}

// Stops at the first frame at or past the target, so it may overshoot by part of a frame, and runs
// none if that time has already passed. Pass ParkIn's result as since to time a stay.
void TriggerTest::RunUntil(double since, double gameSeconds) {
  while (engine::Time::time() < since + gameSeconds) Frames(1);
}

engine::GameObject& TriggerTest::AddZone(const std::string& name, const std::string& tag, engine::Vec3 at,
                                         bool trigger, engine::Vec3 size) {
  return engine.Instantiate(name, [&](engine::GameObject& zone) {
    zone.tag = tag;
    zone.transform.SetPosition(at);
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
  });
}

}  // namespace rescue::testing
