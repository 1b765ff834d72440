// What a pointer reaches on the UI: the top-most catcher under it decides, and the click goes to the
// nearest control among it and its ancestors in the same layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"
#include "frontend/ui_tree.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::HoldButton;
using engine::Image;
using engine::Rect;
using engine::Vec2;

// The offset from the parent's top-left corner to the centre of `r`, so that the tree below can be
// written in absolute canvas units whatever its nesting.
Vec2 CentreIn(const GameObject& parent, Rect r) {
  Rect outer{0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
  if (auto* rt = parent.GetComponentInParent<engine::RectTransform>()) outer = rt->CanvasRect();
  return {r.x - outer.x + r.width / 2, r.y - outer.y + r.height / 2};
}

Button& AddButton(GameObject& parent, const std::string& name, Rect r) {
  return engine::UiButton(parent, name, name, {0, 0}, CentreIn(parent, r), {r.width, r.height});
}

HoldButton& AddHold(GameObject& parent, const std::string& name, Rect r) {
  return engine::UiHoldButton(parent, name, name, {0, 0}, CentreIn(parent, r), {r.width, r.height}, name, 1);
}

GameObject& AddPanel(GameObject& parent, const std::string& name, Rect r, engine::Color color = engine::Color::White()) {
  return engine::UiPanel(parent, name, {0, 0}, CentreIn(parent, r), {r.width, r.height}, color);
}

// A nested canvas: a layer of its own under `parent`, covering `r`.
GameObject& AddNestedCanvas(GameObject& parent, const std::string& name, Rect r, int sortOrder) {
  GameObject& object = parent.CreateChild(name);
  engine::UiPlace(object, {0, 0}, CentreIn(parent, r), {r.width, r.height});
  object.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  return object;
}

std::shared_ptr<engine::Sprite> SpriteOfAlpha(float alpha) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = "pic";
  sprite->color = {1, 1, 1, alpha};
  return sprite;
}

// One UI with every situation side by side. Row one is y 100..200, row two y 400..500; each column
// is its own little scene so the cases do not disturb one another.
void BuildUi(engine::Scene& s) {
  // Created first, painted last: hierarchy order alone would put it at the bottom.
  GameObject& top = engine::UiCanvas(s, "Top", 10);
  GameObject& base = engine::UiCanvas(s, "Base", 0);
  GameObject& twin = engine::UiCanvas(s, "Twin", 0);  // same sortOrder as Base, later in the hierarchy
  GameObject& off = engine::UiCanvas(s, "OffCanvas", 20);
  off.GetComponent<engine::Canvas>()->SetEnabled(false);

  // Canvases by sortOrder, then by hierarchy.
  AddButton(base, "UnderTop", {20, 100, 100, 100});
  AddButton(top, "OverBase", {20, 100, 100, 100});
  AddButton(base, "TwinUnder", {1100, 400, 100, 100});
  AddButton(twin, "TwinOver", {1100, 400, 100, 100});

  // Overlapping siblings: the later one is on top.
  AddButton(base, "FirstSibling", {140, 100, 100, 100});
  AddButton(base, "SecondSibling", {190, 100, 100, 100});

  // A dimming panel keeps the pointer off what it covers, but not off its own dialog button.
  AddButton(base, "Behind", {320, 100, 100, 100});
  GameObject& dim = AddPanel(base, "Dim", {300, 80, 220, 240}, {0, 0, 0, 0.5f});
  AddButton(dim, "DialogOk", {440, 250, 60, 50});

  // A button's caption, icon and badge (sticking out of the button) all press the button.
  Button& captioned = AddButton(base, "Captioned", {540, 100, 160, 100});
  AddPanel(captioned.gameObject(), "Icon", {550, 110, 40, 40});
  AddPanel(captioned.gameObject(), "Badge", {680, 80, 40, 40});

  // Inactive objects are not there.
  AddButton(base, "Shown", {740, 100, 100, 100});
  AddButton(base, "Hidden", {740, 100, 100, 100}).gameObject().SetActive(false);
  AddButton(base, "UnderHiddenGroup", {860, 400, 100, 100});
  GameObject& hiddenGroup = AddPanel(base, "HiddenGroup", {860, 400, 100, 100});
  AddButton(hiddenGroup, "HiddenChild", {860, 400, 100, 100});
  hiddenGroup.SetActive(false);

  // A button that cannot be pressed still sits on top.
  AddButton(base, "Open", {860, 100, 100, 100});
  AddButton(base, "Locked", {860, 100, 100, 100}).interactable = false;

  AddHold(base, "Gas", {980, 100, 100, 100});

  // A nested canvas below its host's sortOrder sits under the host canvas's elements.
  GameObject& lowLayer = AddNestedCanvas(top, "LowLayer", {1100, 100, 100, 100}, -1);
  AddButton(lowLayer, "NestedLow", {1100, 100, 100, 100});
  AddButton(base, "BaseOverNested", {1100, 100, 100, 100});

  // A nested canvas inside a button: its picture catches the pointer, but it is another layer, so
  // the host button is not pressed through it.
  Button& host = AddButton(base, "Host", {980, 400, 100, 100});
  GameObject& inset = AddNestedCanvas(host.gameObject(), "Inset", {1000, 420, 60, 60}, 1);
  AddPanel(inset, "InsetPicture", {1000, 420, 60, 60});

  // Disabled components are skipped.
  AddButton(base, "UnderBareButton", {20, 400, 100, 100});
  GameObject& bare = base.CreateChild("DisabledBareButton");  // a button with no picture
  engine::UiPlace(bare, {0, 0}, CentreIn(base, {20, 400, 100, 100}), {100, 100});
  bare.AddComponent<Button>().SetEnabled(false);

  AddButton(base, "UnderVeil", {140, 400, 100, 100});
  AddPanel(base, "Veil", {140, 400, 100, 100}).GetComponent<Image>()->SetEnabled(false);

  // Fully transparent pictures let the pointer through; a visible override sprite does not.
  AddButton(base, "UnderGlass", {260, 400, 100, 100});
  AddPanel(base, "Glass", {260, 400, 100, 100}, engine::Color::Clear());
  AddButton(base, "UnderClearSprite", {380, 400, 100, 100});
  AddPanel(base, "ClearSprite", {380, 400, 100, 100}).GetComponent<Image>()->sprite = SpriteOfAlpha(0);
  AddButton(base, "UnderOverride", {500, 400, 100, 100});
  auto* overridden = AddPanel(base, "Overridden", {500, 400, 100, 100}).GetComponent<Image>();
  overridden->sprite = SpriteOfAlpha(0);
  overridden->overrideSprite = SpriteOfAlpha(1);

  // A disabled button whose picture still shows blocks like any picture.
  AddButton(base, "UnderGreyed", {620, 400, 100, 100});
  AddButton(base, "Greyed", {620, 400, 100, 100}).SetEnabled(false);

  // A disabled canvas shows nothing and catches nothing.
  AddButton(base, "UnderOffCanvas", {740, 400, 100, 100});
  AddButton(off, "OffCanvasButton", {740, 400, 100, 100});
}

struct HitCase {
  const char* what;
  Vec2 point;
  const char* control;  // expected control object's name, or null when nothing reacts
  bool hold = false;    // the control is a HoldButton rather than a Button
};

class UiHit : public rescue::testing::EngineTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(UiHit, TopMostCatcherDecides) {
  const HitCase& c = GetParam();
  engine.CreateScene("Ui", BuildUi);
  const frontend::UiHit hit = frontend::HitTest(frontend::CollectUi(engine), c.point);

  if (!c.control) {
    EXPECT_EQ(hit.control, nullptr) << "reached " << hit.control->Path();
    EXPECT_EQ(hit.button, nullptr);
    EXPECT_EQ(hit.hold, nullptr);
    return;
  }
  ASSERT_NE(hit.control, nullptr) << "nothing reached, expected " << c.control;
  EXPECT_EQ(hit.control->name, c.control);
  if (c.hold) {
    EXPECT_EQ(hit.hold, hit.control->GetComponent<HoldButton>());
    EXPECT_EQ(hit.button, nullptr);
  } else {
    EXPECT_EQ(hit.button, hit.control->GetComponent<Button>());
    EXPECT_EQ(hit.hold, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frontend, UiHit,
    ::testing::Values(
        HitCase{"higher_sort_order_wins_over_hierarchy", {70, 150}, "OverBase"},
        HitCase{"equal_sort_order_later_canvas_wins", {1150, 450}, "TwinOver"},
        HitCase{"later_sibling_on_top", {215, 150}, "SecondSibling"},
        HitCase{"earlier_sibling_where_uncovered", {160, 150}, "FirstSibling"},
        HitCase{"right_edge_is_outside", {290, 150}, nullptr},
        HitCase{"dimming_panel_blocks_button_below", {370, 150}, nullptr},
        HitCase{"dimming_panel_itself_presses_nothing", {310, 300}, nullptr},
        HitCase{"button_on_dimming_panel", {470, 275}, "DialogOk"},
        HitCase{"icon_presses_its_button", {570, 130}, "Captioned"},
        HitCase{"caption_area_presses_its_button", {650, 180}, "Captioned"},
        HitCase{"badge_outside_the_button_presses_it", {710, 90}, "Captioned"},
        HitCase{"inactive_button_skipped", {790, 150}, "Shown"},
        HitCase{"child_of_inactive_panel_skipped", {910, 450}, "UnderHiddenGroup"},
        HitCase{"non_interactable_button_on_top_blocks", {910, 150}, "Locked"},
        HitCase{"hold_button", {1030, 150}, "Gas", true},
        HitCase{"nested_canvas_is_its_own_lower_layer", {1150, 150}, "BaseOverNested"},
        HitCase{"nested_canvas_picture_does_not_press_host", {1030, 450}, nullptr},
        HitCase{"host_button_outside_its_nested_canvas", {990, 410}, "Host"},
        HitCase{"disabled_button_without_picture_skipped", {70, 450}, "UnderBareButton"},
        HitCase{"disabled_image_skipped", {190, 450}, "UnderVeil"},
        HitCase{"transparent_image_lets_through", {310, 450}, "UnderGlass"},
        HitCase{"transparent_sprite_lets_through", {430, 450}, "UnderClearSprite"},
        HitCase{"visible_override_sprite_blocks", {550, 450}, nullptr},
        HitCase{"disabled_button_picture_blocks", {670, 450}, nullptr},
        HitCase{"disabled_canvas_skipped", {790, 450}, "UnderOffCanvas"},
        HitCase{"empty_canvas", {640, 650}, nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

// ---------------------------------------------------------------- the collected tree

class CollectUiTest : public rescue::testing::EngineTest {};

TEST_F(CollectUiTest, DialogClosedThisFrameNoLongerCatchesTheClick) {
  GameObject* dialog = nullptr;
  engine.CreateScene("Ui", [&](engine::Scene& s) {
    GameObject& canvas = engine::UiCanvas(s, "Canvas", 0);
    AddButton(canvas, "Below", {100, 100, 200, 100});
    dialog = &AddPanel(canvas, "Dialog", {50, 50, 400, 300});
    AddButton(*dialog, "Close", {100, 100, 200, 100});
  });
  ASSERT_EQ(frontend::HitTest(frontend::CollectUi(engine), {200, 150}).control->name, "Close");

  // Destruction waits for the end of the frame, but the panel must stop catching at once.
  engine.Destroy(dialog);
  const frontend::UiHit hit = frontend::HitTest(frontend::CollectUi(engine), {200, 150});
  ASSERT_NE(hit.control, nullptr);
  EXPECT_EQ(hit.control->name, "Below");
}

TEST_F(CollectUiTest, LayersFollowSortOrderAndKeepTheirOwnObjects) {
  engine.CreateScene("Ui", [&](engine::Scene& s) {
    GameObject& high = engine::UiCanvas(s, "High", 3);
    AddPanel(high, "HighPanel", {0, 0, 10, 10});
    GameObject& middle = AddNestedCanvas(high, "Middle", {0, 0, 10, 10}, 1);
    AddPanel(middle, "MiddlePanel", {0, 0, 10, 10});
    AddPanel(high, "HighAfterNested", {0, 0, 10, 10});
    GameObject& low = engine::UiCanvas(s, "Low", -2);
    AddPanel(low, "LowPanel", {0, 0, 10, 10});
  });
  const auto nodes = frontend::CollectUi(engine);
  std::vector<std::string> order;
  for (const auto& node : nodes) order.push_back(node.object->name + "@" + node.canvas->gameObject().name);
  EXPECT_EQ(order, (std::vector<std::string>{"Low@Low", "LowPanel@Low", "Middle@Middle", "MiddlePanel@Middle",
                                             "High@High", "HighPanel@High", "HighAfterNested@High"}));
}

TEST_F(CollectUiTest, ManyCanvasesOfEqualSortOrderKeepHierarchyOrder) {
  // Enough canvases that an unstable sort would shuffle the ties (a game screen, its popups, the
  // ad layers and the pads easily come to dozens).
  constexpr int kCanvases = 60;
  engine.CreateScene("Ui", [&](engine::Scene& s) {
    for (int i = 0; i < kCanvases; ++i) engine::UiCanvas(s, std::string("C").append(std::to_string(i)), i % 3 == 1 ? 1 : 0);
  });
  std::vector<std::string> want;
  for (int order : {0, 1})
    for (int i = 0; i < kCanvases; ++i)
      if ((i % 3 == 1 ? 1 : 0) == order) want.push_back(std::string("C").append(std::to_string(i)));
  std::vector<std::string> got;
  for (const auto& node : frontend::CollectUi(engine)) got.push_back(node.object->name);
  EXPECT_EQ(got, want);
}

}  // namespace

namespace {

// A panel shrunk to scale 0 (the cross promotion's hidden icons) takes its content with it: its
// button no longer catches the pointer, and the button under it gets the press again.
TEST_F(CollectUiTest, AButtonOnAPanelShrunkToNothingCatchesNothing) {
  GameObject* panel = nullptr;
  engine.CreateScene("Ui", [&](engine::Scene& s) {
    GameObject& canvas = engine::UiCanvas(s, "Canvas", 0);
    AddButton(canvas, "Below", {100, 100, 200, 100});
    GameObject& layer = engine::UiCanvas(s, "Icons", 1);
    panel = &AddPanel(layer, "IconPanel", {100, 100, 200, 100}, {0, 0, 0, 0});
    AddButton(*panel, "Icon", {100, 100, 200, 100});
  });
  struct Case {
    engine::Vec2 scale;
    const char* pressed;
  };
  for (const Case c : {Case{{1, 1}, "Icon"}, Case{{0, 0}, "Below"}, Case{{0, 1}, "Below"}, Case{{1, 1}, "Icon"}}) {
    panel->GetComponent<engine::RectTransform>()->scale = c.scale;
    const frontend::UiHit hit = frontend::HitTest(frontend::CollectUi(engine), {200, 150});
    ASSERT_NE(hit.control, nullptr) << c.scale.x << "," << c.scale.y;
    EXPECT_EQ(hit.control->name, c.pressed) << c.scale.x << "," << c.scale.y;
  }
}

}  // namespace
