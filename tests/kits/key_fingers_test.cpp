// The key driver's fingers: what is asked reaches the keys a reaction time late, as whole
// presses, and a half-way value becomes taps held for its share of the time.
#include "kits/autopilot/key_fingers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"

namespace kits {
namespace {

using engine::Input;
using engine::Key;

class KeyFingersTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  ~KeyFingersTest() override { Input::ReleaseAll(); }
  // Plays frames from `now` for `seconds`, asking `h`, `v` every frame; counts the frames each
  // key was seen held and the shortest press of Right.
  struct Seen {
    int right = 0, left = 0, up = 0, down = 0;
    double shortestRight = 1e9;
    double firstRight = -1;
  };
  Seen Run(double seconds, float h, float v) {
    Seen seen;
    double pressStart = -1;
    for (; now < start + seconds; now += kFrame) {
      fingers.Ask(now, h, v);
      fingers.Play(now, static_cast<float>(kFrame));
      Input::BeginFrame();
      const bool right = Input::GetKey(Key::Right);
      seen.right += right;
      seen.left += Input::GetKey(Key::Left);
      seen.up += Input::GetKey(Key::Up);
      seen.down += Input::GetKey(Key::Down);
      if (right && pressStart < 0) pressStart = now;
      if (right && seen.firstRight < 0) seen.firstRight = now - start;
      if (!right && pressStart >= 0) {
        seen.shortestRight = std::min(seen.shortestRight, now - pressStart);
        pressStart = -1;
      }
    }
    start = now;
    return seen;
  }
  KeyFingers fingers;
  double now = 0, start = 0;
};

TEST_F(KeyFingersTest, AFullSteerReachesTheKeyAReactionTimeLate) {
  const Seen seen = Run(1, 1, -1);
  EXPECT_NEAR(seen.firstRight, fingers.reactionSeconds, 2 * kFrame);
  EXPECT_EQ(seen.left, 0);
  EXPECT_EQ(seen.up, 0);
  EXPECT_NEAR(seen.down, seen.right, 1) << "both axes late by the same";
  // Letting go of every key takes as long.
  const Seen after = Run(1, 0, 0);
  EXPECT_NEAR(after.right * kFrame, fingers.reactionSeconds, 2 * kFrame);
}

TEST_F(KeyFingersTest, AHalfWayValueBecomesWholePressesForItsShareOfTheTime) {
  struct Case {
    float value;
  } cases[] = {{0.25f}, {0.5f}, {0.7f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "asked " << k.value);
    fingers.LetGo();
    Run(0.5, 0, 0);
    const Seen seen = Run(4, k.value, 0);
    const double share = seen.right * kFrame / (4 - fingers.reactionSeconds);
    EXPECT_NEAR(share, k.value, 0.08);
    EXPECT_GE(seen.shortestRight, fingers.minPressSeconds - 1e-9);
    EXPECT_EQ(seen.left, 0);
  }
}

TEST_F(KeyFingersTest, LettingGoReleasesEveryKeyAtOnce) {
  Run(1, -1, 1);
  fingers.LetGo();
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKey(Key::Left));
  EXPECT_FALSE(Input::GetKey(Key::Up));
  // What was asked before letting go never arrives.
  const Seen seen = Run(0.5, 0, 0);
  EXPECT_EQ(seen.left + seen.up, 0);
}

}  // namespace
}  // namespace kits
