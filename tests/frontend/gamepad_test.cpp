// The gamepad as the game's keys: stick and d-pad steer and walk, triggers give gas and brake,
// A confirms, B and Start go back or pause; a resting stick inside its dead zone holds nothing.
#include "frontend/gamepad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace frontend {
namespace {

using engine::Key;

TEST(GamepadTest, EachControlHoldsItsKeys) {
  struct Case {
    const char* what;
    PadState pad;
    std::vector<Key> held;
  };
  auto with = [](auto set) {
    PadState p;
    set(p);
    return p;
  };
  const Case cases[] = {
      {"at rest", PadState{}, {}},
      {"stick inside the dead zone", with([](PadState& p) { p.leftX = 0.2f; p.leftY = -0.3f; }), {}},
      {"stick left", with([](PadState& p) { p.leftX = -0.9f; }), {Key::Left}},
      {"stick right and up", with([](PadState& p) { p.leftX = 0.8f; p.leftY = -0.7f; }), {Key::Right, Key::Up}},
      {"d-pad down", with([](PadState& p) { p.dpadDown = true; }), {Key::Down}},
      {"right trigger is gas", with([](PadState& p) { p.rightTrigger = 0.6f; }), {Key::Up}},
      {"left trigger is brake", with([](PadState& p) { p.leftTrigger = 1; }), {Key::Down}},
      {"a trigger barely touched", with([](PadState& p) { p.rightTrigger = 0.1f; }), {}},
      {"A confirms", with([](PadState& p) { p.a = true; }), {Key::Return}},
      {"B goes back", with([](PadState& p) { p.b = true; }), {Key::Escape}},
      {"Start pauses", with([](PadState& p) { p.start = true; }), {Key::Escape}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KeySet keys = KeysForPad(c.pad);
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
      const bool expected = std::find(c.held.begin(), c.held.end(), static_cast<Key>(k)) != c.held.end();
      EXPECT_EQ(keys[static_cast<std::size_t>(k)], expected) << engine::KeyName(static_cast<Key>(k));
    }
  }
}

TEST(GamepadTest, AxisReadingsSpanMinusOneToOne) {
  EXPECT_FLOAT_EQ(AxisValue(0), 0);
  EXPECT_FLOAT_EQ(AxisValue(32767), 1);
  EXPECT_FLOAT_EQ(AxisValue(-32768), -1);  // SDL's extra negative step is clamped
}

}  // namespace
}  // namespace frontend
