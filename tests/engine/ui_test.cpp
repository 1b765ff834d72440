// Rect layout on the reference canvas, button presses, hold buttons and the UI builders.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/banner_band.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::HoldButton;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

// EXPECT_FLOAT_EQ lets neighbouring floats pass, up to 4 units in the last place, which suits
// rects written out by hand. The kept layouts further down are compared bit for bit instead.
void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.width, want.width);
  EXPECT_FLOAT_EQ(got.height, want.height);
}

// ---------------------------------------------------------------- layout

class RectTransformTest : public rescue::testing::EngineTest {};

// The anchor is a fraction of the parent's rect, from 0 at the left or top to 1 at the right or
// bottom. The position is an offset from that point, with y growing downwards, and the element's
// centre lands there. Cases that leave out the scale get 1 by 1.
struct Place {
  Vec2 anchor, pos, size, scale{1, 1};
};
struct RectCase {
  // Becomes part of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char* what;
  Place element;
  Rect want;
};

// Every case is laid out under a panel covering (100, 50) to (500, 250) of a full canvas.
class RectTransformLayout : public rescue::testing::EngineTest, public ::testing::WithParamInterface<RectCase> {};

// The left edge is the parent's left + anchor * parent width + offset - half the scaled width, and
// the top edge likewise. For bottom_right_inset that is 100 + 400 - 20 - 20 = 460 and 50 + 200 -
// 10 - 10 = 230.
TEST_P(RectTransformLayout, ComposesWithTheParentRect) {
  const RectCase& c = GetParam();
  // Set inside the scene's builder and read after CreateScene, so the builder has to have run by
  // the time that call returns.
  RectTransform* rt = nullptr;
  engine.CreateScene("S", [&](engine::Scene& s) {
    auto& canvas = engine::UiCanvas(s, "Canvas", 0);
    auto& panel = engine::UiPanel(canvas, "Panel", {0, 0}, {300, 150}, {400, 200});
    auto& element = panel.CreateChild("Element");
    rt = &element.AddComponent<RectTransform>();
    rt->anchor = c.element.anchor;
    rt->anchoredPosition = c.element.pos;
    rt->size = c.element.size;
    rt->scale = c.element.scale;
  });
  ExpectRect(rt->CanvasRect(), c.want);
}

// In scaled_about_centre the centre is (310, 150) and the size 40 * 2 by 20 * 0.5, hence 270, 145,
// 80, 10. A scale of -1 mirrors the element but must still give a width of 40, not -40.
INSTANTIATE_TEST_SUITE_P(
    Ui, RectTransformLayout,
    ::testing::Values(RectCase{"centre", {{0.5f, 0.5f}, {0, 0}, {40, 20}}, {280, 140, 40, 20}},
                      RectCase{"top_left", {{0, 0}, {0, 0}, {40, 20}}, {80, 40, 40, 20}},
                      RectCase{"bottom_right_inset", {{1, 1}, {-20, -10}, {40, 20}}, {460, 230, 40, 20}},
                      RectCase{"offset_grows_down", {{0.5f, 0}, {0, 30}, {10, 10}}, {295, 75, 10, 10}},
                      RectCase{"scaled_about_centre", {{0.5f, 0.5f}, {10, 0}, {40, 20}, {2, 0.5f}}, {270, 145, 80, 10}},
                      RectCase{"mirrored_keeps_positive_size", {{0.5f, 0.5f}, {0, 0}, {40, 20}, {-1, 1}},
                               {280, 140, 40, 20}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RectTransformTest, WithoutRectAncestorUsesTheWholeCanvas) {
  RectTransform *loose = nullptr, *skipping = nullptr, *canvasRt = nullptr;
  engine.CreateScene("S", [&](engine::Scene& s) {
    loose = &s.CreateObject("Loose").AddComponent<RectTransform>();
    loose->anchor = {1, 0};
    loose->size = {100, 40};
    // A plain object between two rect transforms: the child lays out in its grandparent.
    auto& canvas = engine::UiCanvas(s, "Canvas", 0);
    canvasRt = canvas.GetComponent<RectTransform>();
    auto& panel = engine::UiPanel(canvas, "Panel", {0, 0}, {100, 100}, {200, 200});
    auto& group = panel.CreateChild("Group");
    skipping = &group.CreateChild("Item").AddComponent<RectTransform>();
    skipping->anchor = {1, 1};
    skipping->size = {20, 20};
  });
  // With nothing to lay out in, Loose is placed on the 1280 x 720 canvas: 1280 - 50 = 1230 and 0 -
  // 20 = -20. Rects are not clamped to the canvas. Item skips the plain group and takes the
  // panel's corner at (200, 200), less half its own size.
  ExpectRect(loose->CanvasRect(), {1230, -20, 100, 40});
  ExpectRect(canvasRt->CanvasRect(), {0, 0, 1280, 720});
  ExpectRect(skipping->CanvasRect(), {190, 190, 20, 20});
}

// A parent's scale enlarges the rect its children are anchored in, but not their own offset or
// size. The title's centre is at 440 + 0.5 * 400 = 640 and 260 + 20 = 280, and it stays 100 x 20.
TEST_F(RectTransformTest, ParentScaleSizesTheRectChildrenLayOutIn) {
  RectTransform* child = nullptr;
  engine.CreateScene("S", [&](engine::Scene& s) {
    auto& canvas = engine::UiCanvas(s, "Canvas", 0);
    auto& popup = engine::UiPanel(canvas, "Popup", {0.5f, 0.5f}, {}, {200, 100});
    popup.GetComponent<RectTransform>()->scale = {2, 2};  // the pop-in animation
    child = engine::UiText(popup, "Title", "Paused", {0.5f, 0}, {0, 20}, {100, 20}).gameObject().GetComponent<
        RectTransform>();
  });
  // The popup covers 440..840 x 260..460; the title sits 20 below its top edge.
  ExpectRect(child->CanvasRect(), {590, 270, 100, 20});
}

// ---------------------------------------------------------------- kept layouts

// A HUD like the game's, read before and after each change: a canvas, a bar on it, a badge on
// the bar, an item inside a plain group on the bar, and a loose element outside any canvas.
class KeptLayout : public rescue::testing::EngineTest {
 public:
  // The bar covers 140..1140 x 0..120. The badge is centred at (1100, 60) and the item at (170,
  // 100), the latter measured from the bar because the group has no rect of its own.
  KeptLayout() {
    engine.CreateScene("Hud", [&](engine::Scene& s) {
      canvas = &engine::UiCanvas(s, "Canvas", 0);
      bar = &engine::UiPanel(*canvas, "Bar", {0.5f, 0}, {0, 60}, {1000, 120});
      badge = &engine::UiPanel(*bar, "Badge", {1, 0.5f}, {-40, 0}, {60, 60});
      group = &bar->CreateChild("Group");
      item = &engine::UiPanel(*group, "Item", {0, 1}, {30, -20}, {40, 30});
      loose = &s.CreateObject("Loose");
      loose->AddComponent<RectTransform>().anchor = {0, 0};
    });
  }
  // The banner's state is static and outlives the fixture, so it is cleared here; otherwise a case
  // that sets a banner would narrow the canvas of the tests after it.
  ~KeptLayout() override { engine::BannerBand::Set(std::nullopt); }

  // Components are looked up at each call because some changes add or destroy one: the group may
  // gain a rect and the bar may lose its own. Objects without a rect are left out.
  std::vector<RectTransform*> Elements() const {
    std::vector<RectTransform*> out;
    for (GameObject* o : {canvas, bar, badge, group, item, loose})
      if (auto* rt = o->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
  }
  // Comparing the bytes tells 0 from -0 and allows no rounding difference. It holds only while
  // Rect has no padding bytes.
  static bool SameBits(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  // The changes are lambdas in a table outside the class, so they reach the fixture's engine
  // through this, and the object pointers below are public for the same reason.
  void Destroy(engine::Component* c) { engine.Destroy(c); }

  GameObject *canvas = nullptr, *bar = nullptr, *badge = nullptr, *group = nullptr, *item = nullptr,
             *loose = nullptr;
};

struct LayoutChange {
  const char* what;
  std::function<void(KeptLayout&)> change;
  const char* moves;  // the element whose rect the change must move ("" for none)
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
  // raw bytes of the struct.
  friend void PrintTo(const LayoutChange& c, std::ostream* os) { *os << c.what; }
};

class KeptLayoutChange : public KeptLayout, public ::testing::WithParamInterface<LayoutChange> {};

// The first round of reads fills the kept rects, the change is made, and the second round must
// agree with rects computed afresh. Without the first round there would be no kept value that
// could be out of date.
TEST_P(KeptLayoutChange, KeptRectsEqualFreshOnesAfterIt) {
  const LayoutChange& c = GetParam();
  // Keyed by object name, so the names in the fixture must stay distinct.
  std::map<std::string, Rect> before;
  for (RectTransform* rt : Elements()) before[rt->gameObject().name] = rt->CanvasRect();
  c.change(*this);
  // A destroyed component may still be there until a frame has run, so the frame comes before the
  // elements are gathered again.
  Frames(1);
  for (RectTransform* rt : Elements()) {
    SCOPED_TRACE(rt->gameObject().name);
    EXPECT_TRUE(SameBits(rt->CanvasRect(), rt->FreshCanvasRect()));
    // An element that belongs to no canvas, such as Loose in nearly all the cases, must report 1
    // whatever the banner is. The case that gives Loose a canvas moves it to the other branch.
    EXPECT_EQ(rt->LayoutScale(), rt->gameObject().GetComponentInParent<engine::Canvas>() ? engine::BannerBand::LayoutScale() : 1);
  }
  // Being equal to a fresh rect proves little if the change had no effect, so the named element
  // must also have moved. That element needs a rect before the change as well: for a missing name,
  // before[] would quietly insert an empty Rect to compare with.
  if (*c.moves) {
    RectTransform* moved = engine.FindPath(c.moves)->GetComponent<RectTransform>();
    EXPECT_FALSE(SameBits(moved->CanvasRect(), before[moved->gameObject().name])) << "the change shows";
  }
}

// Dereferences without a check, so the object must have a RectTransform. The plain group has none
// until UiPlace gives it one.
RectTransform& Rt(GameObject* o) { return *o->GetComponent<RectTransform>(); }

// Several cases change the parent and look at the child. With the bar 900 wide its right edge goes
// from 1140 to 1090 and the badge follows by 50. With the bar's rect destroyed, the item is
// anchored to the canvas instead, and its centre goes from (170, 100) to (30, 700).
INSTANTIATE_TEST_SUITE_P(
    Ui, KeptLayoutChange,
    ::testing::Values(
        LayoutChange{"piece_moved", [](KeptLayout& t) { Rt(t.item).anchoredPosition = {35, -25}; }, "Item"},
        LayoutChange{"piece_resized", [](KeptLayout& t) { Rt(t.badge).size = {80, 50}; }, "Badge"},
        LayoutChange{"piece_anchored", [](KeptLayout& t) { Rt(t.badge).anchor = {0, 0.5f}; }, "Badge"},
        LayoutChange{"piece_scaled", [](KeptLayout& t) { Rt(t.item).scale = {0.5f, 2}; }, "Item"},
        LayoutChange{"piece_fills_its_parent", [](KeptLayout& t) { Rt(t.badge).fillsParent = true; }, "Badge"},
        LayoutChange{"parent_moved", [](KeptLayout& t) { Rt(t.bar).anchoredPosition = {10, 70}; }, "Item"},
        LayoutChange{"parent_resized", [](KeptLayout& t) { Rt(t.bar).size = {900, 100}; }, "Badge"},
        LayoutChange{"parent_scaled", [](KeptLayout& t) { Rt(t.bar).scale = {2, 2}; }, "Item"},
        LayoutChange{"canvas_narrowed_by_a_strip", [](KeptLayout&) { engine::BannerBand::Set(engine::BannerSlot{}); },
                     "Item"},
        LayoutChange{"canvas_shrunk_by_a_tall_banner",
                     [](KeptLayout&) {
                       engine::BannerBand::Set(engine::BannerSlot{engine::BandEdge::Bottom, engine::BandAlign::Centre, 300, 250});
                     },
                     "Badge"},
        LayoutChange{"piece_hidden", [](KeptLayout& t) { t.badge->SetActive(false); }, ""},
        LayoutChange{"parent_hidden_and_shown",
                     [](KeptLayout& t) {
                       // Hidden and shown again before any rect is read, so the layout must end
                       // where it began, and no element is named as moving.
                       t.bar->SetActive(false);
                       t.bar->SetActive(true);
                     },
                     ""},
        LayoutChange{"rect_given_to_the_plain_group",
                     [](KeptLayout& t) { engine::UiPlace(*t.group, {0, 0}, {100, 100}, {200, 50}); }, "Item"},
        LayoutChange{"parent_rect_destroyed", [](KeptLayout& t) { t.Destroy(&Rt(t.bar)); }, "Item"},
        LayoutChange{"canvas_given_to_a_root", [](KeptLayout& t) { t.loose->AddComponent<engine::Canvas>(); }, "Loose"},
        LayoutChange{"nothing", [](KeptLayout&) {}, ""}),
    [](const auto& info) { return std::string(info.param.what); });

// The banner coming and going, and a rect changing back to what it was, leave no stale rect.
TEST_F(KeptLayout, RectsFollowTheBannerBackAndForth) {
  // The reference stays good throughout because only the banner and the bar's fields change here;
  // no component is added or destroyed.
  RectTransform& rt = Rt(item);
  const Rect plain = rt.CanvasRect();
  engine::BannerBand::Set(engine::BannerSlot{});
  const Rect narrowed = rt.CanvasRect();
  EXPECT_FALSE(SameBits(narrowed, plain));
  EXPECT_TRUE(SameBits(narrowed, rt.FreshCanvasRect()));
  engine::BannerBand::Set(std::nullopt);
  EXPECT_TRUE(SameBits(rt.CanvasRect(), plain));
  // The field is written directly, with no setter to announce it, so the kept rect of the item has
  // to notice the change in its parent when it is next read.
  Rt(bar).anchoredPosition.x += 5;
  EXPECT_TRUE(SameBits(rt.CanvasRect(), rt.FreshCanvasRect()));
  // The bar's x goes 0, 5, 0 with no rounding, so comparing bit for bit with the first rect is
  // fair.
  Rt(bar).anchoredPosition.x -= 5;
  EXPECT_TRUE(SameBits(rt.CanvasRect(), plain));
}

// ---------------------------------------------------------------- buttons

class ButtonTest : public rescue::testing::EngineTest {
 protected:
  ButtonTest() {
    engine.CreateScene("Menu", [&](engine::Scene& s) {
      auto& canvas = engine::UiCanvas(s, "Canvas", 0);
      panel = &engine::UiPanel(canvas, "Panel", {0.5f, 0.5f}, {}, {600, 400});
      // One listener goes in through the builder and the other through AddListener, so the
      // recorded order also shows that the builder's comes first.
      play = &engine::UiButton(*panel, "Play", "PLAY", {0.5f, 0.5f}, {}, {200, 60}, [this] { order.push_back("first"); });
      play->AddListener([this] { order.push_back("second"); });
    });
  }
  GameObject* panel = nullptr;
  Button* play = nullptr;
  std::vector<std::string> order;
};

// The log line is looked at only when the press is refused, so the case that reacts leaves it
// empty.
struct PressCase {
  const char* what;
  std::function<void(Button&, GameObject& panel)> setup;
  bool reacts;
  const char* logLine;
};

class ButtonPress : public ButtonTest, public ::testing::WithParamInterface<PressCase> {};

// A refused press must return false, run no listener and name the button's path and the reason in
// the log.
TEST_P(ButtonPress, ReactsOnlyWhenLive) {
  const PressCase& c = GetParam();
  c.setup(*play, *panel);
  EXPECT_EQ(play->Press(), c.reacts);
  if (c.reacts) {
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  } else {
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(LogHas(c.logLine)) << c.logLine;
  }
}

// Hiding or destroying the panel never touches the button itself, yet the press must be refused
// because of its parent. In being_destroyed no frame runs after Destroy, so the button still
// exists and reports itself inactive. That lambda has no fixture at hand and gets the engine from
// Engine::Current().
INSTANTIATE_TEST_SUITE_P(
    Ui, ButtonPress,
    ::testing::Values(PressCase{"interactable", [](Button&, GameObject&) {}, true, ""},
                      PressCase{"not_interactable", [](Button& b, GameObject&) { b.interactable = false; }, false,
                                "Button Canvas/Panel/Play is not interactable"},
                      PressCase{"inactive_parent", [](Button&, GameObject& p) { p.SetActive(false); }, false,
                                "Button Canvas/Panel/Play is inactive"},
                      PressCase{"disabled_component", [](Button& b, GameObject&) { b.SetEnabled(false); }, false,
                                "Button Canvas/Panel/Play is disabled"},
                      PressCase{"being_destroyed", [](Button&, GameObject& p) { engine::Engine::Current().Destroy(&p); }, false, "Button Canvas/Panel/Play is inactive"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ButtonTest, ListenerDestroyingTheButtonLetsTheOthersRun) {
  play->RemoveAllListeners();
  play->AddListener([this] { engine.Destroy(panel); });
  play->AddListener([this] { order.push_back("after destroy"); });
  // Taken while the button is alive. After the frame below, play points at a destroyed object, and
  // only the Ref may still be asked.
  engine::Ref<Button> ref(play);
  EXPECT_TRUE(play->Press());
  EXPECT_EQ(order, std::vector<std::string>{"after destroy"});
  EXPECT_FALSE(play->Press()) << "a button on its way out takes no second press";
  // Destruction is complete only once a frame has run. Until then the button is still there to be
  // pressed, which is why the second press above can be made and refused.
  Frames(1);
  EXPECT_FALSE(ref.Alive());
}

TEST_F(ButtonTest, ListenerThatThrowsIsLoggedAndTheNextStillRuns) {
  play->RemoveAllListeners();
  play->AddListener([] { throw std::runtime_error("boom"); });
  // An int is not a std::exception, so a handler for that type alone would let it escape from
  // Press. It has no text to log, and the count of 2 below shows that it was logged all the same.
  play->AddListener([] { throw 42; });
  play->AddListener([this] { order.push_back("ran"); });
  EXPECT_TRUE(play->Press());
  EXPECT_EQ(order, std::vector<std::string>{"ran"});
  EXPECT_TRUE(LogHas("Button Canvas/Panel/Play: a click listener failed: boom"));
  EXPECT_EQ(LogCount("a click listener failed"), 2);
}

// The first press runs the listeners that were there when it began, so "old second" still runs
// although it was removed half-way, and "new" waits. The second press finds only "new".
TEST_F(ButtonTest, ListenerRewiringTheButtonTakesEffectFromTheNextPress) {
  play->RemoveAllListeners();
  play->AddListener([this] {
    order.push_back("old");
    // This removes the very lambda that is running, which then goes on to use its captured this.
    // Press must therefore hold on to the listeners it is running apart from the button's own
    // list.
    play->RemoveAllListeners();
    play->AddListener([this] { order.push_back("new"); });
  });
  play->AddListener([this] { order.push_back("old second"); });
  play->Press();
  play->Press();
  EXPECT_EQ(order, (std::vector<std::string>{"old", "old second", "new"}));
}

TEST_F(ButtonTest, BuilderNamesTheButtonAndItsLabel) {
  GameObject* found = engine.FindPath("Canvas/Panel/Play");
  // Fatal, like the next two checks, because the lines that follow dereference these pointers.
  ASSERT_EQ(found, &play->gameObject());
  GameObject* label = found->FindChild("Text");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->GetComponent<engine::Text>(), nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "PLAY");
  EXPECT_NE(found->GetComponent<engine::Image>(), nullptr);
  // The label covers exactly the button's rect, which is centred on the canvas: 640 - 100 = 540
  // and 360 - 30 = 330.
  ExpectRect(label->GetComponent<RectTransform>()->CanvasRect(), play->gameObject().GetComponent<RectTransform>()->CanvasRect());
  ExpectRect(play->gameObject().GetComponent<RectTransform>()->CanvasRect(), {540, 330, 200, 60});
  EXPECT_EQ(engine.FindPath("Canvas")->GetComponent<engine::Canvas>()->sortOrder, 0);
}

// ---------------------------------------------------------------- hold buttons

class UiHoldButtonTest : public rescue::testing::EngineTest {
 protected:
  // Up and Down drive the same axis in opposite directions, while Left drives another at half
  // strength. The three share a plain parent, so one SetActive on the pad hides them together.
  UiHoldButtonTest() {
    engine.CreateScene("Drive", [&](engine::Scene& s) {
      auto& canvas = engine::UiCanvas(s, "Controls", 1);
      pad = &canvas.CreateChild("Pad");
      up = &engine::UiHoldButton(*pad, "Up", "^", {0.5f, 1}, {0, -50}, {80, 80}, "Vertical", 1);
      down = &engine::UiHoldButton(*pad, "Down", "v", {0.5f, 1}, {0, 50}, {80, 80}, "Vertical", -1);
      left = &engine::UiHoldButton(*pad, "Left", "<", {0, 1}, {50, -50}, {80, 80}, "Horizontal", -0.5f);
    });
  }
  GameObject* pad = nullptr;
  HoldButton *up = nullptr, *down = nullptr, *left = nullptr;
};

TEST_F(UiHoldButtonTest, HoldingSetsTheAxisAndReleasingClearsIt) {
  up->SetHeld(true);
  left->SetHeld(true);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), -0.5f);
  down->SetHeld(false);  // never held: must not clear what Up set
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1);
  // Releasing Up clears its own axis only; Horizontal keeps the -0.5 that Left is still holding.
  up->SetHeld(false);
  EXPECT_FALSE(up->held());
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 0);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), -0.5f);
}

TEST_F(UiHoldButtonTest, HidingTheControlsReleasesEveryHeldAxis) {
  up->SetHeld(true);
  left->SetHeld(true);
  // Only the parent is switched off, so the buttons must learn of it and let go by themselves; no
  // SetHeld(false) will come from a control that is hidden.
  pad->SetActive(false);
  EXPECT_FALSE(up->held());
  EXPECT_FALSE(left->held());
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 0);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 0);

  // A hidden control cannot take hold: nothing would ever release it.
  up->SetHeld(true);
  EXPECT_FALSE(up->held());
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 0);
  pad->SetActive(true);
  down->SetHeld(true);
  // Disabling the component while its object stays active must release the axis too, or Vertical
  // would remain at -1.
  down->SetEnabled(false);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 0);
}

}  // namespace
