// The kept first component must be what GetComponent names now, as components come and go.
#include "kits/common/first_component.h"

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/engine_fixture.h"

namespace {

// One kept reference serves the checks of a whole test, so each step starts from whatever the step
// before left in it.
class FirstComponentTest : public rescue::testing::EngineTest {};

TEST_F(FirstComponentTest, NamesWhatGetComponentNamesThroughChanges) {
  engine::GameObject* o = nullptr;
  engine::GameObject* other = nullptr;
  engine.CreateScene("S", [&](engine::Scene& s) {
    o = &s.CreateObject("o");
    other = &s.CreateObject("other");
    other->AddComponent<engine::Camera>();
  });
  // Starts out naming nothing and is handed to each check in turn.
  engine::Ref<engine::Camera> kept;
  auto check = [&](engine::GameObject& on, const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(kits::FirstComponent(on, kept), on.GetComponent<engine::Camera>());
  };
  check(*o, "none yet");
  auto& first = o->AddComponent<engine::Camera>();
  check(*o, "one added");
  o->AddComponent<engine::Camera>();
  check(*o, "a second added after it");
  // A frame runs between the destroy and the check, and the second camera must then take over.
  engine.Destroy(&first);
  Frames(1);
  check(*o, "the first destroyed: the second");
  // The reference still names a camera on the first object here, so the answer has to depend on
  // which object is asked.
  check(*other, "asked about another object");
}

}  // namespace
