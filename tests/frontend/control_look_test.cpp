// The looks a control takes under the pointer, and which control a free pointer hovers.
#include "frontend/control_look.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"
#include "frontend/pointer_input.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using frontend::ControlLook;

// Puts a button that reacts, a button that does not and a loose picture on one canvas, then
// questions the look rules and the pointer code about them. The looks are checked by handing the
// pressed and hovered objects straight to LookOf, with no pointer involved, and the colour changes
// on a plain colour. The last test works from the other end: it collects the UI, drives a
// PointerInput through moves, a press, a release and a leave, and checks which object it reports.
class ControlLookTest : public rescue::testing::EngineTest {
 protected:
  ControlLookTest() {
    engine.CreateScene("Ui", [&](engine::Scene& s) {
      GameObject& canvas = engine::UiCanvas(s, "Canvas", 0);
      open = &engine::UiButton(canvas, "Open", "1", {0, 0}, {150, 150}, {100, 100}).gameObject();
      // Anchored to the middle of the button's edge at y = 200 and moved back by 10, the star is
      // centred on (150, 190), the spot the pointer test uses for a hit on a child.
      star = &engine::UiPanel(*open, "Star1", {0.5f, 1}, {0, -10}, {20, 20});
      locked = &engine::UiButton(canvas, "Locked", "", {0, 0}, {350, 150}, {100, 100}).gameObject();
      locked->GetComponent<engine::Button>()->interactable = false;
      lockPicture = &engine::UiPanel(*locked, "lock", {0.5f, 0.5f}, {}, {40, 40});
      title = &engine::UiPanel(canvas, "title", {0, 0}, {600, 150}, {100, 100});
    });
  }
  GameObject* open = nullptr;
  GameObject* star = nullptr;
  GameObject* locked = nullptr;
  GameObject* lockPicture = nullptr;
  GameObject* title = nullptr;
};

TEST_F(ControlLookTest, AControlAndWhatIsDrawnInsideItShareItsLook) {
  struct Case {
    const char* what;
    GameObject* object;
    GameObject* pressed;
    GameObject* hovered;
    ControlLook look;
  };
  // Together the rows fix an order of precedence: disabled, pressed, hovered, normal. The rows for
  // star pass its button as the hovered object, so the look has to come from the control around
  // the picture; title has none and stays Normal even when it is passed as hovered itself.
  const std::vector<Case> cases = {
      {"a free control", open, nullptr, nullptr, ControlLook::Normal},
      {"under the pointer", open, nullptr, open, ControlLook::Hovered},
      {"held down", open, open, nullptr, ControlLook::Pressed},
      {"held down beats hovered", open, open, open, ControlLook::Pressed},
      {"a picture inside a hovered control", star, nullptr, open, ControlLook::Hovered},
      {"another control is hovered", star, nullptr, locked, ControlLook::Normal},
      {"a control that does not react", locked, nullptr, nullptr, ControlLook::Disabled},
      {"even under the pointer", locked, locked, locked, ControlLook::Disabled},
      {"its lock picture dims with it", lockPicture, nullptr, nullptr, ControlLook::Disabled},
      {"not a control at all", title, nullptr, title, ControlLook::Normal},
  };
  for (const Case& c : cases) EXPECT_EQ(frontend::LookOf(*c.object, c.pressed, c.hovered), c.look) << c.what;
}

TEST_F(ControlLookTest, HoverLightensPressDarkensADisabledControlGoesDullAndAlphaStays) {
  // The alpha is not 1, so a look that reset it would show. Green leads red by 0.5 here, so the
  // dull colour's gap has to fall below 0.3.
  const Color green{0.2f, 0.7f, 0.3f, 0.8f};
  EXPECT_EQ(frontend::Apply(ControlLook::Normal, green), green);
  const Color hovered = frontend::Apply(ControlLook::Hovered, green);
  const Color pressed = frontend::Apply(ControlLook::Pressed, green);
  const Color dull = frontend::Apply(ControlLook::Disabled, green);
  EXPECT_GT(hovered.r, green.r);
  EXPECT_GT(hovered.g, green.g);
  EXPECT_LT(pressed.g, green.g);
  EXPECT_LT(dull.g, pressed.g);  // clearly darker than a pressed control
  // Dull means greyer: the gap between the strongest and the weakest channel narrows.
  EXPECT_LT(dull.g - dull.r, (green.g - green.r) * 0.6f);
  for (const Color& c : {hovered, pressed, dull}) EXPECT_FLOAT_EQ(c.a, green.a);
}

TEST_F(ControlLookTest, AFreePointerHoversTheReactingControlUnderItOnly) {
  frontend::PointerInput pointer;
  const auto ui = frontend::CollectUi(engine);
  EXPECT_EQ(pointer.hoveredControl(ui), nullptr);  // no pointer seen yet
  pointer.Move(ui, {150, 150});
  EXPECT_EQ(pointer.hoveredControl(ui), open);
  pointer.Move(ui, {150, 190});  // over the star inside it
  EXPECT_EQ(pointer.hoveredControl(ui), open);
  pointer.Move(ui, {350, 150});
  EXPECT_EQ(pointer.hoveredControl(ui), nullptr);  // locked
  pointer.Move(ui, {600, 150});
  EXPECT_EQ(pointer.hoveredControl(ui), nullptr);  // a picture, not a control
  // Back over the open button before the press, so the null that follows comes from the button
  // being held and not from the pointer being elsewhere.
  pointer.Move(ui, {150, 150});
  pointer.Down(ui, {150, 150});
  EXPECT_EQ(pointer.hoveredControl(ui), nullptr);  // held down: pressed, not hovered
  EXPECT_EQ(pointer.pressedControl(), open);
  pointer.Up(ui, {150, 150});
  EXPECT_EQ(pointer.hoveredControl(ui), open);
  pointer.Leave();
  EXPECT_EQ(pointer.hoveredControl(ui), nullptr);
}

}  // namespace
