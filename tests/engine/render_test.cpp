// Which camera is the view, and the colour a shape renderer shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/render.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::ShapeRenderer;

class CameraMainTest : public rescue::testing::EngineTest {
 protected:
  // With a parent the camera goes on a new child of it, and `s` is not used; otherwise it goes on
  // a new object in the scene.
  Camera& AddCamera(engine::Scene& s, std::string name, int depth, GameObject* parent = nullptr) {
    GameObject& o = parent ? parent->CreateChild(std::move(name)) : s.CreateObject(std::move(name));
    auto& c = o.AddComponent<Camera>();
    c.depth = depth;
    return c;
  }
};

TEST_F(CameraMainTest, NoCameraMeansNoView) {
  EXPECT_EQ(Camera::Main(), nullptr);
  engine.CreateScene("Empty");
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraMainTest, HighestDepthAmongActiveEnabledCamerasWinsFirstInOrderOnTies) {
  Camera *low = nullptr, *hiddenTop = nullptr, *firstTie = nullptr, *secondTie = nullptr;
  engine.CreateScene("Level", [&](engine::Scene& s) {
    low = &AddCamera(s, "Overview", -1);
    auto& heli = s.CreateObject("Helicopter");
    heli.SetActive(false);
    hiddenTop = &AddCamera(s, "HeliCamera", 10, &heli);
    firstTie = &AddCamera(s, "CarCamera", 3);
    secondTie = &AddCamera(s, "WalkerCamera", 3);
  });
  // HeliCamera has the greatest depth, 10, but its parent is inactive. That leaves the two at 3,
  // and the one created first wins.
  EXPECT_EQ(Camera::Main(), firstTie);

  // A camera can drop out in two ways, by its object going inactive or by the component being
  // disabled; each is used once here to move down the order.
  firstTie->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), secondTie);
  secondTie->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), low);

  hiddenTop->gameObject().parent()->SetActive(true);  // boarding the helicopter
  EXPECT_EQ(Camera::Main(), hiddenTop);
  // No frame runs between this and the check, so Main has to pass over the camera as soon as its
  // destruction is requested.
  engine.Destroy(hiddenTop->gameObject().parent());
  EXPECT_EQ(Camera::Main(), low) << "a camera on its way out is no longer the view";
}

TEST_F(CameraMainTest, PersistentCameraCompetesWithTheActiveScene) {
  Camera* kept = nullptr;
  engine.CreateScene("Menu", [&](engine::Scene& s) {
    kept = &AddCamera(s, "UiCamera", 5);
    engine.DontDestroyOnLoad(&kept->gameObject());
    AddCamera(s, "MenuCamera", 1);
  });
  EXPECT_EQ(Camera::Main(), kept);
  // Depth is a plain field, so nothing announces the write; Main must read the current values when
  // asked. 0 is now below MenuCamera's 1.
  kept->depth = 0;
  EXPECT_EQ(Camera::Main()->gameObject().name, "MenuCamera");
}

// Main keeps every camera in a list instead of walking the scenes; whatever happens to the
// cameras, it must name the one a walk over the loaded scenes names.
Camera* WalkedMain(engine::Engine& e) {
  // The strict comparison keeps the earlier of two equal depths, so ties follow the order in which
  // FindObjectsOfType lists the cameras.
  Camera* best = nullptr;
  for (Camera* c : e.FindObjectsOfType<Camera>())
    if (c->enabled() && !c->gameObject().pendingDestroy() && (!best || c->depth > best->depth)) best = c;
  return best;
}

TEST_F(CameraMainTest, NamesTheCameraAWalkOfTheScenesNamesThroughChanges) {
  Camera *car = nullptr, *heli = nullptr, *menu = nullptr;
  engine.CreateScene("Level", [&](engine::Scene& s) {
    car = &AddCamera(s, "CarCamera", 2);
    auto& h = s.CreateObject("Helicopter");
    h.SetActive(false);
    heli = &AddCamera(s, "HeliCamera", 2, &h);
  });
  engine.RegisterScene("Menu", [&](engine::Scene& s) { menu = &AddCamera(s, "MenuCamera", 9); });
  // The steps build on one another, so their order matters. What is wanted is a function because
  // it must be evaluated after the change: `menu`, for one, stays null until the Menu scene's
  // builder has run.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::function<Camera*()> want;
  } steps[] = {
      {"one active", [] {}, [&] { return car; }},
      {"an equal one later in order wakes", [&] { heli->gameObject().parent()->SetActive(true); },
       [&] { return car; }},
      {"the first of the equals sleeps and wakes", [&] {
         // Both cameras have depth 2. A list that put a waking camera at its end would now name
         // the helicopter's; the tie must still go by scene order.
         car->gameObject().SetActive(false);
         car->gameObject().SetActive(true);
       },
       [&] { return car; }},
      {"depth raised", [&] { car->depth = 3; }, [&] { return car; }},
      {"made at run time, deeper", [&] { AddCamera(*car->gameObject().scene(), "Drone", 5); },
       [&] { return WalkedMain(engine); }},
      {"disabled", [&] { WalkedMain(engine)->SetEnabled(false); }, [&] { return car; }},
      {"component destroyed", [&] {
         // The frame lets the destruction finish, so later steps run without the component. `car`
         // must not be used after this.
         engine.Destroy(car);
         Frames(1);
       },
       [&] { return heli; }},
      {"a scene still loading", [&] { engine.LoadSceneAsync("Menu"); }, [&] { return heli; }},
      {"the scene loaded", [&] { Frames(engine.asyncLoadFrames + 2); }, [&] { return menu; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // Compared with the walk first, then with the named camera, so that a mistake shared by Main
    // and the walk is still caught wherever a step names its camera outright.
    EXPECT_EQ(Camera::Main(), WalkedMain(engine));
    EXPECT_EQ(Camera::Main(), step.want());
  }
}

// ---------------------------------------------------------------- colours

class RenderColorTest : public rescue::testing::EngineTest {};

TEST_F(RenderColorTest, SharedMaterialChangeShowsOnEveryRendererUsingIt) {
  auto road = std::make_shared<engine::Material>();
  road->color = {0.5f, 0.5f, 0.5f, 1};
  ShapeRenderer *a = nullptr, *b = nullptr, *plain = nullptr;
  engine.CreateScene("Level", [&](engine::Scene& s) {
    a = &s.CreateObject("RoadA").AddComponent<ShapeRenderer>();
    b = &s.CreateObject("RoadB").AddComponent<ShapeRenderer>();
    plain = &s.CreateObject("Marker").AddComponent<ShapeRenderer>();
  });
  a->material = road;
  b->material = road;
  plain->color = {0, 1, 0, 1};
  a->color = Color::Red();  // ignored while a material is set

  EXPECT_EQ(a->shownColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
  // The renderers hold the material by shared pointer and work out their colour when asked, so one
  // write shows on both without touching either.
  road->color = {1, 0.8f, 0, 1};
  EXPECT_EQ(a->shownColor(), (Color{1, 0.8f, 0, 1}));
  EXPECT_EQ(b->shownColor(), (Color{1, 0.8f, 0, 1}));
  EXPECT_EQ(plain->shownColor(), (Color{0, 1, 0, 1}));

  // A texture tints the material colour, channel by channel.
  auto asphalt = std::make_shared<engine::Texture>();
  asphalt->tint = {0.5f, 0.5f, 1, 0.5f};
  road->mainTexture = asphalt;
  // Material times tint: 1 * 0.5, 0.8 * 0.5, 0 * 1 and, for alpha, 1 * 0.5. Halving a float is
  // exact, so 0.8f gives precisely 0.4f.
  EXPECT_EQ(b->shownColor(), (Color{0.5f, 0.4f, 0, 0.5f}));
  // Drops only this renderer's hold on the material; `b` keeps its own. The red set earlier was
  // ignored but not lost, so it shows now.
  a->material.reset();
  EXPECT_EQ(a->shownColor(), Color::Red());
}

}  // namespace
