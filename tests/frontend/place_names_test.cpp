// The names of the city's places are placed every frame clear of the HUD the camera lists as
// covering its view (top bar, hint line, the mission's name, mini-map, pads): for a grid of
// camera positions over a named city, with and without the still-city layer, no drawn name
// touches a cover; a name under a cover slides along its block to the nearest clear spot, and
// one with nowhere clear to go is left out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"
#include "frontend/canvas_space.h"
#include "frontend/city_layer.h"
#include "frontend/text_cache.h"
#include "frontend/world_painter.h"
#include "tests/support/engine_fixture.h"

namespace frontend {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kWidth = 640, kHeight = 360;  // half the reference canvas: the HUD scales with it
constexpr float kBlock = 20, kStreet = 6;   // a block's side and a street's width, in world units

// A software renderer on a picture in memory, with its own text cache and world painter.
struct Screen {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::unique_ptr<TextCache> texts = std::make_unique<TextCache>(renderer, kRegular, kBold);
  std::unique_ptr<CityLayer> city;
  std::unique_ptr<WorldPainter> painter;

  explicit Screen(bool layered) {
    if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (layered) city = std::make_unique<CityLayer>(renderer);
    painter = std::make_unique<WorldPainter>(renderer, *texts, city.get());
  }
  ~Screen() {
    painter.reset();
    city.reset();
    texts.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  const std::vector<SDL_FRect>& Paint(const engine::Engine& engine) {
    painter->Paint(engine, kWidth, kHeight);
    SDL_RenderPresent(renderer);
    texts->EndFrame();
    return painter->placeNames();
  }
};

bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class PlaceNamesTest : public rescue::testing::EngineTest {
 protected:
  // A city of 7 x 5 named buildings (wide ones and tall ones) on a ground, and the mission HUD
  // on a canvas, listed as covering the camera's view.
  void SetUp() override {
    engine::Scene& scene = engine.CreateScene("City");
    GameObject& eye = scene.CreateObject("eye");
    camera = &eye.AddComponent<engine::Camera>();
    camera->viewHeight = 40;
    Add(scene, "Ground", {0, -1, 0}, engine::Shape::Box, {400, 400}, {0.3f, 0.45f, 0.3f, 1}, -30, "");
    for (int i = 0; i < 7; ++i)
      for (int j = 0; j < 5; ++j) {
        const bool wide = (i + j) % 2 == 0;
        const Vec3 at{(static_cast<float>(i) - 3) * (kBlock + kStreet), 0, (static_cast<float>(j) - 2) * (kBlock + kStreet)};
        Add(scene, "Building", at, engine::Shape::Building, wide ? engine::Vec2{kBlock, kBlock * 0.6f} : engine::Vec2{kBlock * 0.6f, kBlock},
            {0.6f, 0.5f, 0.4f, 1}, -10, "HOUSE " + std::to_string(i * 5 + j));
      }
    GameObject& ui = scene.CreateObject("UI");
    ui.AddComponent<engine::Canvas>();
    engine::UiPlace(ui, {0.5f, 0.5f}, {}, {engine::kCanvasWidth, engine::kCanvasHeight});
    struct Box {
      const char* name;
      engine::Vec2 anchor, at, size;
    } boxes[] = {{"hud", {0.5f, 0}, {0, 40}, {1280, 80}},
                 {"hintLine", {0.5f, 0}, {0, 104}, {640, 34}},
                 {"levelName", {0, 0}, {130, 104}, {220, 34}},
                 {"MapPanel", {1, 0}, {-110, 190}, {200, 200}},
                 {"leftPads", {0, 1}, {170, -100}, {340, 120}},
                 {"rightPads", {1, 1}, {-170, -100}, {340, 120}}};
    for (const Box& b : boxes) {
      GameObject& o = ui.CreateChild(b.name);
      engine::UiPlace(o, b.anchor, b.at, b.size);
      camera->coveredBy.push_back(&o);
    }
    Frames(1);
  }

  engine::ShapeRenderer* Add(engine::Scene& scene, const std::string& name, Vec3 at, engine::Shape shape,
                             engine::Vec2 size, engine::Color colour, int order, const std::string& label) {
    GameObject& o = scene.CreateObject(name);
    o.transform.SetPosition(at);
    auto& s = o.AddComponent<engine::ShapeRenderer>();
    s.shape = shape;
    s.size = size;
    s.color = colour;
    s.order = order;
    s.label = label;
    return &s;
  }
  // The HUD in window pixels.
  std::vector<SDL_FRect> Covers() const {
    const CanvasSpace space(kWidth, kHeight);
    std::vector<SDL_FRect> out;
    for (const auto& ref : camera->coveredBy) {
      const ScreenRect r = space.ToScreen(ref.Get()->GetComponent<engine::RectTransform>()->CanvasRect());
      out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
  }

  engine::Camera* camera = nullptr;
};

TEST_F(PlaceNamesTest, NoNameIsDrawnUnderTheHudFromAnywhereOverTheCity) {
  const std::vector<SDL_FRect> covers = Covers();
  for (bool layered : {false, true}) {
    SCOPED_TRACE(layered ? "over the city layer" : "painted shape by shape");
    Screen screen(layered);
    ASSERT_TRUE(screen.renderer);
    int drawn = 0;
    for (float x = -70; x <= 70; x += 3.7f)
      for (float z = -45; z <= 45; z += 3.1f) {
        camera->transform().SetPosition({x, 30, z});
        const std::vector<SDL_FRect>& names = screen.Paint(engine);
        drawn += static_cast<int>(names.size());
        for (const SDL_FRect& name : names)
          for (const SDL_FRect& cover : covers)
            EXPECT_FALSE(Overlap(name, cover))
                << "camera at " << x << "," << z << ": name at " << name.x << "," << name.y << " " << name.w << "x"
                << name.h << " under the cover at " << cover.x << "," << cover.y;
      }
    // The city stays named: on average more than a few names a frame.
    EXPECT_GT(drawn, 39 * 30 * 4);
  }
}

TEST_F(PlaceNamesTest, ANameUnderTheMiniMapSlidesAlongItsBlockOrIsLeftOut) {
  Screen screen(true);
  ASSERT_TRUE(screen.renderer);
  const SDL_FRect map = Covers()[3];
  const float scale = kHeight / camera->viewHeight;
  // The camera that shows world point `p` at window pixel (x, y).
  auto showAt = [&](Vec3 p, float x, float y) {
    camera->transform().SetPosition({p.x - (x - kWidth / 2.0f) / scale, 30, p.z + (y - kHeight / 2.0f) / scale});
  };

  // A wide building whose middle lies just inside the map's left edge: its name moves left, out
  // from under the map, and stays on the building.
  const Vec3 wide{kBlock + kStreet, 0, 0};
  const float middleY = map.y + map.h / 2;
  showAt(wide, map.x + 10, middleY);
  const SDL_FRect* slid = nullptr;
  for (const SDL_FRect& n : screen.Paint(engine))
    if (std::abs(n.y + n.h / 2 - middleY) < 2) slid = &n;
  ASSERT_NE(slid, nullptr) << "the wide building's name was left out";
  EXPECT_LE(slid->x + slid->w, map.x);
  EXPECT_GE(slid->x, map.x + 10 - kBlock / 2 * scale) << "the name left its building";

  // Half off the window's left edge, the wide building's name moves onto the half in view.
  showAt(wide, 0, (kHeight - map.y) / 2 + map.y);
  const SDL_FRect* onEdge = nullptr;
  const std::vector<SDL_FRect> edgeNames = screen.Paint(engine);
  for (const SDL_FRect& n : edgeNames)
    if (std::abs(n.y + n.h / 2 - ((kHeight - map.y) / 2 + map.y)) < 2) onEdge = &n;
  ASSERT_NE(onEdge, nullptr) << "the name of the building on the edge was left out";
  EXPECT_GE(onEdge->x, 0);

  // A kiosk wholly under the map has nowhere clear to go: its name is left out that frame, and
  // every other name is drawn as without it.
  engine::Scene& scene = *engine.activeScene();
  const Vec3 kioskAt{(kBlock + kStreet) / 2, 0, (kBlock + kStreet) / 2};
  engine::ShapeRenderer* kiosk =
      Add(scene, "Kiosk", kioskAt, engine::Shape::Building, {3, 2}, {0.8f, 0.2f, 0.2f, 1}, -10, "KIOSK");
  showAt(kioskAt, map.x + map.w / 2, middleY);
  const std::size_t withKiosk = screen.Paint(engine).size();
  kiosk->label.clear();
  EXPECT_EQ(screen.Paint(engine).size(), withKiosk);
}

}  // namespace
}  // namespace frontend
