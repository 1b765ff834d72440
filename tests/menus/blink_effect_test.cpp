/*
 * Tests a component that switches an image on and off, first after a delay and then once per
 * period of game time. BuildBlink sets up the component with its delay and period and notes the
 * start time. Toggles then runs frames and records when the image changed, while other tests stop
 * the clock or hide the object in between.
 */
#include "menus/blink_effect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/time/time.h"
#include "engine/ui/ui_builder.h"
#include "tests/menus/shop_fixture.h"

namespace rescue::testing {
namespace {

class BlinkEffectTest : public ShopTest {
 protected:
  // With withImage false the target is a plain child object, which gives the component no image to
  // find.
  void BuildBlink(float delay, float time, bool withImage = true) {
    BuildMenu(
        [&](engine::Scene& scene) {
          engine::GameObject& ui = engine::UiCanvas(scene, "ui");
          engine::GameObject& target =
              withImage ? engine::UiPanel(ui, "watchVideo", {0.5f, 0.5f}, {}, {100, 40}) : ui.CreateChild("watchVideo");
          blink = &target.AddComponent<blinkEffect>();
          blink->delay = delay;
          blink->time = time;
        },
        false);
    startedAt = engine::Time::time();
  }
  // Game times (since the blink started) at which the image changed state, over `seconds`.
  std::vector<double> Toggles(double seconds) {
    std::vector<double> at;
    engine::Image* image = blink->gameObject().GetComponent<engine::Image>();
    bool state = image->enabled();
    const double end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) {
      // The state is looked at once per frame, so a recorded time can be up to a frame late, and
      // two changes within one frame would go unseen.
      Frames(1);
      if (image->enabled() != state) {
        state = image->enabled();
        at.push_back(engine::Time::time() - startedAt);
      }
    }
    return at;
  }

  blinkEffect* blink = nullptr;
  double startedAt = 0;
};

// With a delay of 0.5 and a period of 1 the changes fall at 0.5, 1.5 and 2.5. The next would come
// at 3.5, after the 3.2 seconds watched.
TEST_F(BlinkEffectTest, TheImageTogglesAfterTheDelayAndThenEveryPeriod) {
  BuildBlink(0.5f, 1.0f);
  const std::vector<double> at = Toggles(3.2);
  ASSERT_EQ(at.size(), 3u);
  const double expected[] = {0.5, 1.5, 2.5};
  // Allows one frame of lateness, plus one percent for rounding in the summed frame times.
  for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], expected[i], kFrame * 1.01) << i;
  EXPECT_FALSE(blink->img->enabled()) << "three toggles from shown";
}

TEST_F(BlinkEffectTest, AStoppedClockHoldsTheImage) {
  BuildBlink(0, 0.25f);
  GameSeconds(0.1);
  engine::Time::SetTimeScale(0);
  const bool held = blink->img->enabled();
  // Frames still run at time scale 0 but game time does not advance, so a blink that counted
  // frames or real time would show up here.
  Frames(60);
  EXPECT_EQ(blink->img->enabled(), held);
  engine::Time::SetTimeScale(1);
}

TEST_F(BlinkEffectTest, BlinkingDoesNotResumeAfterTheObjectIsShownAgain) {
  BuildBlink(0, 0.25f);
  GameSeconds(0.3);
  blink->gameObject().SetActive(false);
  const bool kept = blink->img->enabled();
  blink->gameObject().SetActive(true);
  // Two seconds would hold about eight changes at a period of 0.25, so an empty list means that
  // hiding the object ended the blinking for good.
  EXPECT_TRUE(Toggles(2).empty());
  EXPECT_EQ(blink->img->enabled(), kept);
}

TEST_F(BlinkEffectTest, WithoutAnImageNothingBlinks) {
  BuildBlink(0.1f, 0.1f, /*withImage=*/false);
  GameSeconds(1);
  EXPECT_EQ(blink->img.Get(), nullptr);
  EXPECT_TRUE(LogHas("has no image to blink"));
}

}  // namespace
}  // namespace rescue::testing
