// The window's remembered size and fullscreen state, and where a press lands, without a display.
#include "frontend/window_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/canvas_space.h"

namespace {

using frontend::WindowState;

TEST(WindowStateTest, ReadsWhatItWritesAndRefusesAnythingElse) {
  for (const WindowState& s : {WindowState{1600, 900, false}, WindowState{1280, 720, true}, WindowState{320, 180, false}}) {
    const auto back = frontend::ParseWindowState(frontend::FormatWindowState(s));
    ASSERT_TRUE(back) << frontend::FormatWindowState(s);
    EXPECT_EQ(back->width, s.width);
    EXPECT_EQ(back->height, s.height);
    EXPECT_EQ(back->fullscreen, s.fullscreen);
  }
  EXPECT_EQ(frontend::FormatWindowState({1600, 900, true}), "1600 900 fullscreen");
  for (const char* bad : {"", "1600 900", "1600 900 maximised", "1600x900 windowed", "100 100 windowed",
                          "99999 900 windowed", "1600 900 windowed extra", "-1280 720 windowed"})
    EXPECT_FALSE(frontend::ParseWindowState(bad)) << bad;
}

TEST(WindowStateTest, IsRememberedInTheDataFolderAndAnUnreadableFileGivesTheDefaults) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("rescue-window-state-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const WindowState fresh = frontend::LoadWindowState(folder);
  EXPECT_EQ(fresh.width, 1280);
  EXPECT_EQ(fresh.height, 720);
  EXPECT_FALSE(fresh.fullscreen);

  frontend::SaveWindowState(folder, {1500, 844, true});
  EXPECT_EQ(frontend::WindowStateFile(folder), folder / "window.txt");
  const WindowState again = frontend::LoadWindowState(folder);
  EXPECT_EQ(again.width, 1500);
  EXPECT_EQ(again.height, 844);
  EXPECT_TRUE(again.fullscreen);

  std::ofstream(folder / "window.txt") << "garbage";
  EXPECT_EQ(frontend::LoadWindowState(folder).width, 1280);
  std::filesystem::remove_all(folder);
}

// Fullscreen on a 1920 x 1080 display: the window is the display's size and so is the picture,
// so a press lands on the canvas point drawn under it; the same press in a window whose
// renderer draws at twice its size (a scaled display) lands on the same canvas point.
TEST(WindowStateTest, APressLandsOnTheCanvasPointDrawnUnderIt) {
  struct Case {
    const char* name;
    int windowW, windowH, outputW, outputH;
    int pressX, pressY;  // window coordinates of the canvas centre
  };
  const Case cases[] = {
      {"Windowed", 1280, 720, 1280, 720, 640, 360},
      {"FullscreenWithoutAWindowManager", 1920, 1080, 1920, 1080, 960, 540},
      {"ScaledDisplay", 1280, 720, 2560, 1440, 640, 360},
      {"WideFullscreen", 2560, 1080, 2560, 1080, 1280, 540},
  };
  for (const Case& c : cases) {
    const frontend::PixelPoint p = frontend::WindowToPixels(c.pressX, c.pressY, c.windowW, c.windowH, c.outputW, c.outputH);
    const engine::Vec2 at = frontend::CanvasSpace(c.outputW, c.outputH).ToCanvas(p.x, p.y);
    EXPECT_NEAR(at.x, 640, 0.5) << c.name;
    EXPECT_NEAR(at.y, 360, 0.5) << c.name;
  }
}

}  // namespace
