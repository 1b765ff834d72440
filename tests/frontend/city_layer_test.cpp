// The world painted over the still-city layer against the same world painted shape by shape, pixel
// for pixel, while the camera moves within a tile and across tiles, the scale changes, and the
// ground's shapes change colour, move, get a name or go; and when the layer must repaint.
#include "frontend/city_layer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "frontend/text_cache.h"
#include "frontend/world_painter.h"
#include "tests/support/engine_fixture.h"

namespace frontend {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kWidth = 640, kHeight = 360;

// A software renderer on a picture in memory, with its own text cache.
struct Canvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::unique_ptr<TextCache> texts = std::make_unique<TextCache>(renderer, kRegular, kBold);
  std::unique_ptr<CityLayer> city;

  explicit Canvas(bool layered) {
    if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (layered) city = std::make_unique<CityLayer>(renderer);
  }
  ~Canvas() {
    city.reset();
    texts.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // The frame's pixels as 0xRRGGBB, row by row.
  std::vector<std::uint32_t> Paint(const engine::Engine& engine) {
    WorldPainter(renderer, *texts, city.get()).Paint(engine, kWidth, kHeight);
    SDL_RenderPresent(renderer);
    texts->EndFrame();
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * surface->pitch);
      for (int x = 0; x < kWidth; ++x) rgb[static_cast<std::size_t>(y) * kWidth + x] = row[x] & 0xffffff;
    }
    return rgb;
  }
};

// Where two frames first differ, for the failure message; empty when they are the same.
std::string FirstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return "at (" + std::to_string(i % kWidth) + ", " + std::to_string(i / kWidth) + "): " + std::to_string(a[i]) +
             " vs " + std::to_string(b[i]);
  return {};
}

class CityLayerTest : public rescue::testing::EngineTest {
 protected:
  // A small city at about 18.65 pixels a unit: a ground larger than the view, two roads with a dashed
  // line, a paved block, two buildings (one named), a parking marker and a car over them. The
  // edges and lengths fall between whole pixels, so a painting a pixel off shows.
  void SetUp() override {
    engine::Scene& scene = engine.CreateScene("City");
    city = &scene;
    GameObject& eye = scene.CreateObject("eye");
    camera = &eye.AddComponent<engine::Camera>();
    camera->viewHeight = 19.3f;
    Add(scene, "Ground", {0.1f, -1, 0.1f}, engine::Shape::Box, {400, 400}, {0.3f, 0.45f, 0.3f, 1}, -30);
    Add(scene, "RoadNS", {3.37f, -0.5f, 0}, engine::Shape::Box, {6.1f, 300}, {0.22f, 0.22f, 0.24f, 1}, -20);
    Add(scene, "RoadEW", {0, -0.5f, -4.21f}, engine::Shape::Box, {300, 6.1f}, {0.22f, 0.22f, 0.24f, 1}, -20);
    Add(scene, "Line", {3.37f, -0.4f, 0.13f}, engine::Shape::Lane, {0.3f, 60.3f}, {0.9f, 0.9f, 0.9f, 1}, -19);
    Add(scene, "Block", {-9.43f, -0.3f, 6.17f}, engine::Shape::Road, {11.3f, 11.3f}, {0.6f, 0.6f, 0.58f, 1}, -18);
    school = Add(scene, "School", {-9.43f, 0, 6.17f}, engine::Shape::Building, {8.1f, 8.1f}, {0.7f, 0.6f, 0.2f, 1},
                 -10);
    school->label = "SCHOOL";
    block = Add(scene, "Shop", {14.29f, 0, 9.11f}, engine::Shape::Building, {7.1f, 9.3f}, {0.5f, 0.4f, 0.45f, 1}, -10);
    marker = Add(scene, "Marker", {6.13f, 0, 2.07f}, engine::Shape::Box, {3.1f, 5.1f}, {1, 1, 1, 1}, -8);
    marker->label = "PARK";
    car = Add(scene, "Car", {1.11f, 0, -2.29f}, engine::Shape::Car, {2, 4.2f}, {0.9f, 0.1f, 0.1f, 1}, 3);
    Frames(1);
  }

  engine::ShapeRenderer* Add(engine::Scene& scene, const std::string& name, Vec3 at, engine::Shape shape,
                             engine::Vec2 size, Color colour, int order) {
    GameObject& o = scene.CreateObject(name);
    o.transform.SetPosition(at);
    auto& s = o.AddComponent<engine::ShapeRenderer>();
    s.shape = shape;
    s.size = size;
    s.color = colour;
    s.order = order;
    return &s;
  }
  // The camera on a whole pixel of the ground's grid (as the layer shows it).
  void CameraAtPixel(int x, int y) {
    const float scale = static_cast<float>(kHeight) / camera->viewHeight;
    camera->transform().SetPosition({static_cast<float>(x) / scale, 30, -static_cast<float>(y) / scale});
  }

  engine::Scene* city = nullptr;
  engine::Camera* camera = nullptr;
  engine::ShapeRenderer* school = nullptr;
  engine::ShapeRenderer* block = nullptr;
  engine::ShapeRenderer* car = nullptr;
  engine::ShapeRenderer* marker = nullptr;
};

TEST_F(CityLayerTest, TheLayeredFrameIsTheFramePaintedShapeByShape) {
  Canvas direct(false), layered(true);
  ASSERT_TRUE(direct.renderer && layered.renderer);
  struct Step {
    const char* what;
    std::function<void()> change;
    bool repaints;  // whether the layer has to be painted again for it
  };
  const std::vector<Step> steps{
      {"first frame", [] {}, true},
      {"the car drives on", [&] { car->transform().SetPosition({2.71f, 0, 1.43f}); }, false},
      {"the camera moves within its tile", [&] { CameraAtPixel(37, 19); }, false},
      {"the camera crosses into the next tile", [&] { CameraAtPixel(CityLayer::kTile + 5, 19); }, true},
      {"the camera goes back a tile and up one", [&] { CameraAtPixel(-3, -CityLayer::kTile - 40); }, true},
      {"the camera goes to the tile's far corner", [&] { CameraAtPixel(-1, -CityLayer::kTile - 1); }, false},
      {"a building changes colour", [&] { school->color = {0.2f, 0.3f, 0.8f, 1}; }, true},
      {"a building moves", [&] { block->transform().SetPosition({12.61f, 0, 7.33f}); }, true},
      {"a building gets a name", [&] { block->label = "SHOP"; }, true},
      {"a building goes", [&] { block->SetEnabled(false); }, true},
      {"the camera zooms out",
       [&] {
         camera->viewHeight = 31;
         CameraAtPixel(-1, -CityLayer::kTile - 1);
       },
       true},
      {"the marker's name changes", [&] { marker->label = "GO"; }, false},
      {"a helicopter stands among the buildings",
       [&] {
         Add(*city, "Parked", {-3.17f, 0, 5.29f}, engine::Shape::Helicopter, {4.6f, 8}, {0.3f, 0.4f, 0.3f, 1}, -12);
       },
       true},
      {"its rotor turns", [&] { Frames(7); }, false},
      {"the camera turns", [&] { camera->transform().SetYaw(25); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const int before = layered.city->repaints();
    const auto expected = direct.Paint(engine);
    const auto got = layered.Paint(engine);
    EXPECT_EQ(FirstDifference(expected, got), "");
    EXPECT_EQ(layered.city->repaints() > before, step.repaints);
  }
}

TEST_F(CityLayerTest, AGroundShapeRecolouredEveryFrameNeverShowsAStaleLayer) {
  Canvas direct(false), layered(true);
  ASSERT_TRUE(direct.renderer && layered.renderer);
  const std::vector<Color> colours{{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.9f, 0.2f, 1}, {0.9f, 0.2f, 0.2f, 0.5f}};
  for (const Color& colour : colours) {
    school->color = colour;
    EXPECT_EQ(FirstDifference(direct.Paint(engine), layered.Paint(engine)), "");
  }
}

TEST_F(CityLayerTest, AWorldWithoutGroundNeedsNoLayer) {
  Canvas layered(true);
  ASSERT_TRUE(layered.renderer);
  for (const char* name : {"Ground", "RoadNS", "RoadEW", "Line", "Block", "School", "Shop"})
    engine.Find(name)->SetActive(false);
  Frames(1);
  layered.Paint(engine);
  EXPECT_EQ(layered.city->repaints(), 0);
}

}  // namespace
}  // namespace frontend
