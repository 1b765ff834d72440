// Mission frames of the real gameplay scene painted without a display, checked on regions: the
// objective panel in the middle with its title written, the HUD's figures only once the mission
// runs, and while the ambulance parks in its first checkpoint the marker red under it with the
// parking ring lit, and the mini-map showing the player's arrow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/render/png_decoding.h"
#include "engine/render/render.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/ui.h"
#include "frontend/headless_picture.h"
#include "game/state/constant.h"
#include "kits/autopilot/autopilot.h"
#include "menus/level_controller.h"
#include "scenes/scene_registry.h"

namespace {

using frontend::Picture;

struct Colour {
  int r, g, b;
};

// Whether some pixel of the region is within `tolerance` of `c` on every channel.
bool Shows(const Picture& p, int x0, int y0, int x1, int y1, Colour c, int tolerance = 24) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t rgb = p.RgbAt(x, y);
      const int r = static_cast<int>(rgb >> 16 & 0xff), g = static_cast<int>(rgb >> 8 & 0xff), b = static_cast<int>(rgb & 0xff);
      if (std::abs(r - c.r) <= tolerance && std::abs(g - c.g) <= tolerance && std::abs(b - c.b) <= tolerance) return true;
    }
  return false;
}

constexpr Colour kPanelBox{26, 31, 41};
constexpr Colour kText{255, 255, 255};
constexpr Colour kMarkerRed{255, 0, 0};
constexpr Colour kRingLit{255, 214, 40};
constexpr Colour kMapPlayer{40, 150, 255};

class MissionPictureTest : public ::testing::Test {
 protected:
  MissionPictureTest() : folder_(engine::MakeTemporaryDataFolder()), store_(folder_ / "settings.sqlite3") {
    engine::Prefs::Bind(&store_);
    engine::Application::SetDataFolder(folder_);
    engine::Audio::SetBackend(nullptr);
    rescue::scenes::RegisterGameScenes(engine_);
    rescue::Constant::SelectedMode = 0;
    rescue::LevelController::SelectedLevel = 1;
    engine_.LoadSceneNow("Env");
    engine_.Step(kFrame);
  }
  ~MissionPictureTest() override {
    kits::Autopilot::SetEnabled(false);
    engine::Prefs::Bind(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  Picture Paint() {
    auto picture = frontend::PaintHeadless(engine_, 1280, 720);
    EXPECT_TRUE(picture);
    return picture ? *picture : Picture{};
  }

  bool Press(const char* path) {
    engine::GameObject* o = engine_.FindPath(path, true);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    return button && button->Press();
  }

  engine::ShapeRenderer* FirstMarker() {
    engine::GameObject* marker = engine_.FindPath("Mode0Levels/Level_1/CheckPoint_1/marker", true);
    return marker ? marker->GetComponent<engine::ShapeRenderer>() : nullptr;
  }

  static constexpr double kFrame = 1.0 / 60.0;
  std::filesystem::path folder_;
  engine::SettingsStore store_;
  engine::Engine engine_;
};

TEST_F(MissionPictureTest, TheObjectivePanelSitsInTheMiddleWithItsTitleAndTheFiguresWait) {
  const Picture objective = Paint();
  EXPECT_TRUE(Shows(objective, 600, 230, 680, 260, kPanelBox, 4));
  EXPECT_TRUE(Shows(objective, 540, 180, 740, 225, kText, 10)) << "the MISSION title";
  // Under the backdrop the HUD's figures are not shown yet: no light digits where TIME goes.
  EXPECT_FALSE(Shows(objective, 580, 25, 700, 75, kText, 40));

  ASSERT_TRUE(Press("objectiveWait/ObjectiveWait_Off"));
  for (int i = 0; i < 30; ++i) engine_.Step(kFrame);
  const Picture playing = Paint();
  EXPECT_FALSE(Shows(playing, 600, 230, 680, 260, kPanelBox, 2)) << "the panel has gone";
  EXPECT_TRUE(Shows(playing, 580, 25, 700, 75, kText, 40)) << "the countdown's digits";
}

TEST_F(MissionPictureTest, ParkingShowsTheMarkerRedTheRingLitAndThePlayerOnTheMap) {
  ASSERT_TRUE(Press("objectiveWait/ObjectiveWait_Off"));
  kits::Autopilot::SetEnabled(true);
  engine::ShapeRenderer* marker = FirstMarker();
  ASSERT_NE(marker, nullptr);
  // Until the ring is a third full: parked for a second.
  for (int i = 0; i < 60 * 120 && !(marker->progress > 0.34f); ++i) engine_.Step(kFrame);
  ASSERT_GT(marker->progress, 0.34f) << "the autopilot never parked";
  const Picture parking = Paint();
  // The camera follows the parked car, so the marker is round the middle of the window.
  EXPECT_TRUE(Shows(parking, 560, 280, 720, 440, kMarkerRed, 30));
  EXPECT_TRUE(Shows(parking, 560, 280, 720, 440, kRingLit, 20));
  // The mini-map in the top right corner under the HUD's top bar, its player arrow in the middle.
  EXPECT_TRUE(Shows(parking, 1155, 175, 1185, 205, kMapPlayer, 20));
}

// The main menu painted headless: the green PLAY button in the middle with its caption, and the
// mission panels of the gameplay scene nowhere.
TEST_F(MissionPictureTest, TheMainMenuShowsItsPlayButtonWithItsCaption) {
  engine_.LoadSceneNow("MainMenu");
  engine_.Step(kFrame);
  const Picture menu = Paint();
  bool green = false;
  for (int y = 310; y < 370 && !green; ++y)
    for (int x = 480; x < 800 && !green; ++x) {
      const std::uint32_t rgb = menu.RgbAt(x, y);
      const int r = static_cast<int>(rgb >> 16 & 0xff), g = static_cast<int>(rgb >> 8 & 0xff), b = static_cast<int>(rgb & 0xff);
      green = g > r + 60 && g > b + 40;
    }
  EXPECT_TRUE(green) << "the PLAY button's face";
  EXPECT_TRUE(Shows(menu, 590, 325, 690, 355, kText, 10)) << "its caption";
  EXPECT_FALSE(Shows(menu, 600, 230, 680, 260, kPanelBox, 2)) << "no mission panel";
}

// Screenshots of the two busiest screens, the running mission and the main menu, saved as PNG
// the way --screenshot saves them: each file is a small part of the 3.7 MB that the raw pixels
// take, and decodes to exactly the pixels that were painted.
TEST_F(MissionPictureTest, ScreenshotsAreSmallAndReadBackPixelForPixel) {
  ASSERT_TRUE(Press("objectiveWait/ObjectiveWait_Off"));
  for (int i = 0; i < 30; ++i) engine_.Step(kFrame);
  const Picture mission = Paint();
  engine_.LoadSceneNow("MainMenu");
  engine_.Step(kFrame);
  const Picture menu = Paint();

  const struct {
    const char* what;
    const Picture& picture;
  } shots[] = {{"mission", mission}, {"main_menu", menu}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.what);
    ASSERT_EQ(shot.picture.rgba.size(), 1280u * 720u * 4u);
    const std::filesystem::path path = folder_ / (std::string(shot.what) + ".png");
    ASSERT_TRUE(frontend::SavePicture(shot.picture, path.string()));
    EXPECT_LT(std::filesystem::file_size(path), 256u * 1024u);

    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::string error;
    ASSERT_TRUE(engine::DecodePng(bytes, engine::DecodeLimits{}, width, height, pixels, error)) << error;
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const std::uint8_t* p = &shot.picture.rgba[i * 4];
      const std::uint32_t painted = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
      if (pixels[i] != painted) ++differing;
    }
    EXPECT_EQ(differing, 0u);
  }
}

}  // namespace
