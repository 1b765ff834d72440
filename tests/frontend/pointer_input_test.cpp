// The mouse as a person uses it: a click lands where the button went down and came up on the same
// control; pads are held while the button is down over them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"
#include "frontend/pointer_input.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Input;
using engine::Vec2;
using frontend::PointerInput;

// Centres of the controls below.
constexpr Vec2 kGo{150, 150};
constexpr Vec2 kOther{350, 150};
constexpr Vec2 kLocked{550, 150};
constexpr Vec2 kGas{150, 450};
constexpr Vec2 kBrake{350, 450};
// Beyond the buttons, the pads and the cover panel, so a press or release here meets only bare
// canvas.
constexpr Vec2 kNowhere{1000, 650};

// Builds one canvas of buttons and pads and feeds a PointerInput by hand, with no window or mouse
// events. Button presses are counted by callbacks; pads are judged by held() and by the input axis
// they drive.
class PointerInputTest : public rescue::testing::EngineTest {
 protected:
  PointerInputTest() {
    // The callbacks capture this and raise the counters, so the scene's buttons must not be
    // pressed after the fixture is gone.
    engine.CreateScene("Ui", [&](engine::Scene& s) {
      engine::GameObject& canvas = engine::UiCanvas(s, "Canvas", 0);
      go = &engine::UiButton(canvas, "Go", "Go", {0, 0}, kGo, {100, 100}, [this] { ++goPresses; });
      other = &engine::UiButton(canvas, "Other", "Other", {0, 0}, kOther, {100, 100}, [this] { ++otherPresses; });
      locked = &engine::UiButton(canvas, "Locked", "Locked", {0, 0}, kLocked, {100, 100}, [this] { ++lockedPresses; });
      locked->interactable = false;
      // Both pads drive the same axis in opposite directions, +1 and -1, so a pad that fails to
      // let go shows up in the axis value as well as in held().
      gas = &engine::UiHoldButton(canvas, "Gas", "Gas", {0, 0}, kGas, {100, 100}, "Vertical", 1);
      brake = &engine::UiHoldButton(canvas, "Brake", "Brake", {0, 0}, kBrake, {100, 100}, "Vertical", -1);
      // A dialog that can come up over the pads while a finger is on them.
      cover = &engine::UiPanel(canvas, "Cover", {0, 0}, {250, 450}, {500, 200}, {0, 0, 0, 0.6f});
      // Starts hidden, since its area, x 0 to 500 and y 350 to 550, takes in both pads and would
      // block them in every other test.
      cover->SetActive(false);
    });
  }

  // Collected anew for each pointer call, so that a panel shown or a button destroyed since the
  // last call is taken into account.
  std::vector<frontend::UiNode> Ui() const { return frontend::CollectUi(engine); }
  void Click(Vec2 down, Vec2 up) {
    pointer.Down(Ui(), down);
    pointer.Up(Ui(), up);
  }

  PointerInput pointer;
  engine::Button* go = nullptr;
  engine::Button* other = nullptr;
  engine::Button* locked = nullptr;
  engine::HoldButton* gas = nullptr;
  engine::HoldButton* brake = nullptr;
  engine::GameObject* cover = nullptr;
  int goPresses = 0, otherPresses = 0, lockedPresses = 0;
};

// ---------------------------------------------------------------- clicks

TEST_F(PointerInputTest, DownAndUpOverTheSameButtonPressesItOnce) {
  pointer.Down(Ui(), kGo);
  EXPECT_EQ(goPresses, 0) << "a button reacts on release, not on press";
  EXPECT_EQ(pointer.pressedControl(), &go->gameObject());
  // The release is at (180, 120), off the centre but inside the button, which spans 100 to 200
  // both ways.
  pointer.Up(Ui(), {kGo.x + 30, kGo.y - 30});  // anywhere on the same button
  EXPECT_EQ(goPresses, 1);
  EXPECT_FALSE(pointer.down());
  EXPECT_EQ(pointer.pressedControl(), nullptr);

  // A stray release without a press clicks nothing.
  pointer.Up(Ui(), kGo);
  EXPECT_EQ(goPresses, 1);
}

struct MissCase {
  const char* what;
  Vec2 down, up;
};

// Joins the fixture with a parameter, so each miss runs as its own test with fresh counters and a
// fresh pointer.
class PointerMisses : public PointerInputTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(PointerMisses, NoButtonIsPressed) {
  Click(GetParam().down, GetParam().up);
  EXPECT_EQ(goPresses, 0);
  EXPECT_EQ(otherPresses, 0);
  EXPECT_EQ(lockedPresses, 0);
}

// Covers a wrong end, a wrong start and a control that takes no clicks; the pad case shows that
// sliding from a hold onto a button does not click it.
INSTANTIATE_TEST_SUITE_P(Frontend, PointerMisses,
                         ::testing::Values(MissCase{"released_on_another_button", kGo, kOther},
                                           MissCase{"released_on_empty_canvas", kGo, kNowhere},
                                           MissCase{"pressed_on_empty_canvas", kNowhere, kGo},
                                           MissCase{"pressed_on_a_pad", kGas, kGo},
                                           MissCase{"locked_button", kLocked, kLocked}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PointerInputTest, LockedButtonNeverLooksPressed) {
  pointer.Down(Ui(), kLocked);
  EXPECT_EQ(pointer.pressedControl(), nullptr);
  pointer.Up(Ui(), kLocked);
  EXPECT_EQ(lockedPresses, 0);
  // The counter alone would not tell a click that was refused from one never sent; the missing log
  // line does.
  EXPECT_FALSE(LogHas("is not interactable")) << "a locked button is not even tried";
}

TEST_F(PointerInputTest, SlidingOffShowsTheButtonUnpressedAndBackOnPressesIt) {
  pointer.Down(Ui(), kGo);
  // Leaving the button hides its pressed look but does not forget the press, which is why coming
  // back and releasing still clicks.
  pointer.Move(Ui(), kOther);
  EXPECT_EQ(pointer.pressedControl(), nullptr) << "the other button is not the one pressed";
  pointer.Move(Ui(), kGo);
  EXPECT_EQ(pointer.pressedControl(), &go->gameObject());
  pointer.Up(Ui(), kGo);
  EXPECT_EQ(goPresses, 1);
  EXPECT_EQ(otherPresses, 0);
}

TEST_F(PointerInputTest, CancelLetsGoWithoutClicking) {
  pointer.Down(Ui(), kGo);
  pointer.Cancel();
  EXPECT_FALSE(pointer.down());
  // The real release may still arrive after a cancel; with the press forgotten, it must not click
  // the button under it.
  pointer.Up(Ui(), kGo);
  EXPECT_EQ(goPresses, 0);
}

TEST_F(PointerInputTest, ButtonDestroyedWhileHeldDownIsNotPressed) {
  pointer.Down(Ui(), kGo);
  engine.Destroy(&go->gameObject());
  // The frame lets the destruction finish before the release. From here on the test leaves go
  // alone and looks only at the counter and the pointer.
  Frames(1);  // the button is gone for good
  pointer.Up(Ui(), kGo);
  EXPECT_EQ(goPresses, 0);
  EXPECT_EQ(pointer.pressedControl(), nullptr);
}

// ---------------------------------------------------------------- pads

TEST_F(PointerInputTest, PadIsHeldWhileTheMouseIsDownOverIt) {
  pointer.Down(Ui(), kGas);
  EXPECT_TRUE(gas->held());
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
  EXPECT_EQ(pointer.pressedControl(), &gas->gameObject());

  pointer.Up(Ui(), kGas);
  EXPECT_FALSE(gas->held());
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST_F(PointerInputTest, SlidingMovesTheHoldFromPadToPad) {
  pointer.Down(Ui(), kGas);
  // The axis must end at -1: a gas pad still holding its +1, or letting go after the brake took
  // hold, could spoil the value.
  pointer.Move(Ui(), kBrake);
  EXPECT_FALSE(gas->held());
  EXPECT_TRUE(brake->held());
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1) << "both pads share the axis; the gas must let go first";

  pointer.Move(Ui(), kNowhere);
  EXPECT_FALSE(brake->held());
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);

  // No new Down is needed: after crossing empty canvas the press is still on, so reaching a pad
  // takes hold of it.
  pointer.Move(Ui(), kGas);
  EXPECT_TRUE(gas->held()) << "the mouse is still down";
  pointer.Up(Ui(), kNowhere);
  EXPECT_FALSE(gas->held());
}

TEST_F(PointerInputTest, MovingWithTheButtonUpHoldsNothing) {
  pointer.Move(Ui(), kGas);
  EXPECT_FALSE(gas->held());
  EXPECT_EQ(pointer.pressedControl(), nullptr);
}

TEST_F(PointerInputTest, PanelComingUpOverAHeldPadLetsGoOfIt) {
  pointer.Down(Ui(), kGas);
  ASSERT_TRUE(gas->held());
  cover->SetActive(true);
  // Refresh looks again at what lies under the last pointer position, since a change in the UI
  // brings no mouse movement with it.
  pointer.Refresh(Ui());
  EXPECT_FALSE(gas->held());
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);

  cover->SetActive(false);
  pointer.Refresh(Ui());
  EXPECT_TRUE(gas->held()) << "the pointer never moved and the mouse is still down";
}

TEST_F(PointerInputTest, CancelLetsGoOfTheHeldPad) {
  pointer.Down(Ui(), kBrake);
  pointer.Cancel();
  EXPECT_FALSE(brake->held());
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
  // The last position is still over the brake, so only the ended press keeps Refresh from holding
  // it again.
  pointer.Refresh(Ui());
  EXPECT_FALSE(brake->held()) << "a refresh after letting go must not grab the pad again";
}

}  // namespace
