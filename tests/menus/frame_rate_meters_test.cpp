/*
 * Tests three frame rate displays: one that samples a single frame now and then, one that smooths
 * the frame time, and one that writes a rounded rate into a text object. Each test builds a meter
 * in a scene, runs frames of a chosen length with RunAt and compares what the meter holds with
 * what the gui drew. Drawing depends on the statistics overlay, which the fixture turns on, while
 * measuring goes on without it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/time/time.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_builder.h"
#include "menus/fps3.h"
#include "menus/fps_test.h"
#include "menus/show_fps1.h"
#include "tests/menus/shop_fixture.h"

namespace rescue::testing {
namespace {

class FrameRateMetersTest : public ShopTest {
 protected:
  // The meters as seen with the frame-statistics overlay on, unless a case turns it off.
  FrameRateMetersTest() { engine.gui().statsOverlay = true; }

  // The meter lives in the scene that BuildMenu creates, so a reference from an earlier call
  // should not be used after the next one.
  template <typename Meter>
  Meter& BuildMeter() {
    Meter* meter = nullptr;
    BuildMenu([&](engine::Scene& scene) { meter = &scene.CreateObject("meter").AddComponent<Meter>(); }, false);
    return *meter;
  }
  // Runs frames of `frameSeconds` for `seconds` of unscaled time.
  void RunAt(double frameSeconds, double seconds) {
    // The number of frames is cut to a whole number: 1.5 seconds at 42.5 frames per second is
    // 63.75 and runs 63 frames.
    engine.RunFrames(static_cast<int>(seconds / frameSeconds), frameSeconds);
  }
  // Returns nullptr when no label has exactly this text, which the overlay test takes as proof
  // that nothing was drawn.
  const engine::GuiLabel* LabelOf(const std::string& text) {
    for (const engine::GuiLabel& label : engine.gui().labels())
      if (label.text == text) return &label;
    return nullptr;
  }
};

TEST_F(FrameRateMetersTest, Fps3ShowsOneSampledFrameOrPause) {
  fps3& meter = BuildMeter<fps3>();
  meter.gui1.fontSize = 20;
  RunAt(1.0 / 60, 1);
  EXPECT_EQ(meter.label, "FPS :60");
  const engine::GuiLabel* drawn = LabelOf("FPS :60");
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->rect.x, 5);
  EXPECT_EQ(drawn->rect.y, 40);
  EXPECT_EQ(drawn->rect.width, 100);
  EXPECT_EQ(drawn->rect.height, 25);
  EXPECT_EQ(drawn->style.fontSize, 20);
  EXPECT_EQ(drawn->depth, fps3::kGuiDepth);
  // The meter draws at a depth of its own and has to put the shared value back, or labels drawn
  // after it would change their order.
  EXPECT_EQ(engine.gui().depth, 0) << "other labels keep their depth";

  // The meter's waits are in game time, so at the pause panel's speed its next look comes late.
  engine::Time::SetTimeScale(0.01f);
  // At a scale of 0.01 these 60 seconds are only 0.6 seconds of game time, so a shorter run might
  // end before the meter looks again.
  RunAt(1.0 / 60, 60);
  EXPECT_EQ(meter.label, "Pause");
  engine::Time::SetTimeScale(1);
  RunAt(1.0 / 30, 2);
  EXPECT_EQ(meter.label, "FPS :30");
}

// The rate of 42.5 lies exactly between two whole numbers and goes to the even one, 42. Ordinary
// rounding up of halves would show 43.
TEST_F(FrameRateMetersTest, Fps3RoundsHalvesToEven) {
  fps3& meter = BuildMeter<fps3>();
  RunAt(1.0 / 42.5, 1.5);
  EXPECT_EQ(meter.label, "FPS :42");
}

TEST_F(FrameRateMetersTest, FpsTestSettlesOnTheSteadyRateAndSurvivesSceneLoads) {
  FPS_Test_& meter = BuildMeter<FPS_Test_>();
  // Four seconds are 200 frames, enough for the smoothed frame time to come so close to 0.02 that
  // it prints as 20.0 ms.
  RunAt(1.0 / 50, 4);
  EXPECT_EQ(FPS_Test_::Format(meter.deltaTime), "20.0 ms (50 fps)");
  const engine::GuiLabel* drawn = LabelOf("20.0 ms (50 fps)");
  ASSERT_NE(drawn, nullptr);
  const int h = engine.gui().screenHeight;
  EXPECT_EQ(drawn->rect.x, 400);
  EXPECT_EQ(drawn->rect.y, 0);
  EXPECT_EQ(drawn->rect.width, engine.gui().screenWidth);
  EXPECT_EQ(drawn->rect.height, h * 2 / 100);
  // Both sizes use whole-number division: a screen 720 high gives a rectangle of 1440 / 100 = 14
  // and a font of 1440 / 50 = 28.
  EXPECT_EQ(drawn->style.fontSize, h * 2 / 50);
  EXPECT_EQ(drawn->style.alignment, engine::TextAnchor::UpperLeft);
  EXPECT_EQ(drawn->style.textColor.r, 1.0f);
  EXPECT_EQ(drawn->style.textColor.b, 0.5f);

  engine.RegisterScene("Env", [](engine::Scene&) {});
  engine.LoadScene("Env");
  Frames(2);
  // The new scene is empty, so the one meter found has come over from the old scene, neither lost
  // nor doubled.
  EXPECT_EQ(engine.FindObjectsOfType<FPS_Test_>().size(), 1u);
}

TEST_F(FrameRateMetersTest, FpsTestFormatsWithOneDecimalAndAWholeRate) {
  EXPECT_EQ(FPS_Test_::Format(1.0f / 60), "16.7 ms (60 fps)");
  EXPECT_EQ(FPS_Test_::Format(0.04f), "40.0 ms (25 fps)");
  // A frame time of 0 has no rate: it must show 0 and not the result of a division by zero.
  EXPECT_EQ(FPS_Test_::Format(0), "0.0 ms (0 fps)") << "before the first frame";
}

struct RateCase {
  double fps;
  int shown;
};

// Ten is added below 25 before rounding up: 20 shows 30, and 24.5 becomes 34.5 and shows 35. At 25
// nothing is added, so 25 shows 25, and 59.2 shows 60.
TEST_F(FrameRateMetersTest, ShowFps1AddsTenBelowTwentyFiveAndRoundsUp) {
  const RateCase cases[] = {{20, 30}, {24.5, 35}, {25, 25}, {59.2, 60}, {60, 60}};
  for (const RateCase& c : cases) {
    showFPS1& meter = BuildMeter<showFPS1>();
    meter.fpsText = &engine::UiText(meter.gameObject(), "fpsText", "", {0.5f, 0.5f}, {}, {100, 30});
    RunAt(1.0 / c.fps, 10);
    EXPECT_EQ(meter.fpsText->text, std::to_string(c.shown)) << c.fps;
    EXPECT_EQ(showFPS1::Shown(static_cast<float>(1.0 / c.fps)), c.shown) << c.fps;
  }
  EXPECT_EQ(showFPS1::Shown(0), 0);
}

// Without the overlay the meters keep measuring and keep their texts, and nothing is drawn.
TEST_F(FrameRateMetersTest, TheMetersDrawOnlyWhileTheStatisticsOverlayIsOn) {
  BuildMenu([](engine::Scene& scene) {
    scene.CreateObject("fps3").AddComponent<fps3>();
    scene.CreateObject("FPS_Test_").AddComponent<FPS_Test_>();
    engine::GameObject& holder = scene.CreateObject("showFPS1");
    holder.AddComponent<showFPS1>().fpsText = &engine::UiText(holder, "fpsText", "", {0.5f, 0.5f}, {}, {100, 30});
  }, false);
  auto* sampled = engine.FindObjectOfType<fps3>();
  auto* smoothed = engine.FindObjectOfType<FPS_Test_>();
  auto* onText = engine.FindObjectOfType<showFPS1>();
  // Off, on and off again: the first round shows that measuring does not need the overlay, the
  // last that labels and text disappear once it is turned off.
  for (const bool overlay : {false, true, false}) {
    engine.gui().statsOverlay = overlay;
    RunAt(1.0 / 50, 4);  // the smoothed meters settle
    EXPECT_EQ(sampled->label, "FPS :50") << overlay;
    EXPECT_EQ(FPS_Test_::Format(smoothed->deltaTime), "20.0 ms (50 fps)") << overlay;
    EXPECT_EQ(onText->fpsText->text, "50") << overlay;
    EXPECT_EQ(LabelOf("FPS :50") != nullptr, overlay);
    EXPECT_EQ(LabelOf("20.0 ms (50 fps)") != nullptr, overlay);
    EXPECT_EQ(onText->fpsText->enabled(), overlay);
  }
}

TEST_F(FrameRateMetersTest, ShowFps1WithoutItsTextWarnsOnce) {
  BuildMeter<showFPS1>();
  Frames(10);
  EXPECT_EQ(LogCount("fpsText is not set"), 1);
}

}  // namespace
}  // namespace rescue::testing
