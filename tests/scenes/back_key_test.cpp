// Escape in the gameplay scene: it pauses a mission in play and resumes it, closes the settings
// opened from the pause panel, and leaves the objective and the end panels to their buttons.
#include "scenes/back_key.h"

#include <gtest/gtest.h>

#include "crosspromo/cross_promo_interstitial.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "engine/time/time.h"
#include "tests/scenes/env_fixture.h"

namespace rescue::testing {
namespace {

class EnvBackKeyTest : public SceneTest {
 protected:
  void Escape() {
    engine::Input::SetKey(engine::Key::Escape, true);
    Frames(1);
    engine::Input::SetKey(engine::Key::Escape, false);
    Frames(1);
  }
};

TEST_F(EnvBackKeyTest, EscapePausesResumesAndClosesTheSettingsButLeavesTheObjectiveAlone) {
  OpenEnv(0, 1);
  Escape();
  EXPECT_TRUE(Active("UI/objectiveWait"));
  EXPECT_FALSE(Active("UI/pausePanel"));

  CloseObjective();
  Escape();
  EXPECT_TRUE(Active("UI/pausePanel"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);

  ASSERT_TRUE(Press("pausePanel/UI_Update"));
  EXPECT_TRUE(Active("UI/SettingsPopUp"));
  Escape();  // the pop-up on top closes first
  EXPECT_FALSE(Active("UI/SettingsPopUp"));
  EXPECT_TRUE(Active("UI/pausePanel"));
  Escape();
  EXPECT_FALSE(Active("UI/pausePanel"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(EnvBackKeyTest, EscapeDoesNothingOverTheGameOverPanel) {
  OpenEnv(1, 1);
  CloseObjective();
  At("UI/gameOver")->SetActive(true);
  Escape();
  EXPECT_FALSE(Active("UI/pausePanel"));
  EXPECT_TRUE(Active("UI/gameOver"));
}

TEST_F(EnvBackKeyTest, EscapeClosesTheHouseInterstitialBeforeAnythingUnderIt) {
  OpenEnv(0, 1);
  CloseObjective();
  kavo::CrossPromoInterstitial* house = kavo::CrossPromoInterstitial::Instance();
  ASSERT_NE(house, nullptr);
  house->CrossPromotionServerController__onInterstitialLoaded({kavo::AppDetails{"https://example.com/a", "com.maker.a", nullptr}});
  for (bool overGameOver : {false, true}) {
    At("UI/gameOver")->SetActive(overGameOver);
    house->showInterstitial();
    ASSERT_TRUE(Active("_interstitialPanel")) << overGameOver;
    Escape();
    EXPECT_FALSE(Active("_interstitialPanel")) << overGameOver;
    EXPECT_FALSE(house->panelShowing()) << overGameOver;
    EXPECT_FALSE(Active("UI/pausePanel")) << overGameOver << ": the same press does not pause the mission";
  }
  At("UI/gameOver")->SetActive(false);
  Escape();  // with the house interstitial gone, Escape is the game's again
  EXPECT_TRUE(Active("UI/pausePanel"));
}

}  // namespace
}  // namespace rescue::testing

namespace rescue::testing {
namespace {

class EnvConfirmKeyTest : public EnvBackKeyTest {
 protected:
  void Return() {
    engine::Input::SetKey(engine::Key::Return, true);
    Frames(1);
    engine::Input::SetKey(engine::Key::Return, false);
    Frames(1);
  }
};

// Return presses the main button of the panel on top, whatever lies beneath it.
TEST_F(EnvConfirmKeyTest, ReturnPressesTheMainButtonOfThePanelOnTop) {
  OpenEnv(0, 1);
  Return();  // START
  EXPECT_FALSE(Active("UI/objectiveWait"));
  EXPECT_TRUE(Active("Mode0Levels/Level_1"));

  At("UI/notificationPanel")->SetActive(true);
  Return();  // OK
  EXPECT_FALSE(Active("UI/notificationPanel"));
  EXPECT_FALSE(Active("UI/pausePanel"));

  Escape();
  ASSERT_TRUE(Active("UI/pausePanel"));
  Return();  // RESUME
  EXPECT_FALSE(Active("UI/pausePanel"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(EnvConfirmKeyTest, ReturnDoesNothingWhileTheLoadingPictureShows) {
  OpenEnv(0, 1);
  At("UI/Loading_img")->SetActive(true);
  Return();
  EXPECT_TRUE(Active("UI/objectiveWait"));
}

// A panel covers the whole canvas with its backdrop, so the HUD's PAUSE under it takes no click.
TEST_F(EnvConfirmKeyTest, EveryPanelsBackdropCoversTheWholeCanvas) {
  OpenEnv(0, 1);
  for (const char* panel : {"UI/objectiveWait", "UI/pausePanel", "UI/notificationPanel", "UI/notificationPanel1",
                            "UI/gameOver", "UI/gameComplete", "UI/rateUsPanel", "UI/SettingsPopUp", "UI/panleMy"}) {
    SCOPED_TRACE(panel);
    engine::GameObject* o = At(panel);
    ASSERT_NE(o, nullptr);
    const auto* rect = o->GetComponent<engine::RectTransform>();
    const auto* image = o->GetComponent<engine::Image>();
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(image, nullptr);
    const engine::Rect r = rect->CanvasRect();
    EXPECT_LE(r.x, 0);
    EXPECT_LE(r.y, 0);
    EXPECT_GE(r.x + r.width, engine::kCanvasWidth);
    EXPECT_GE(r.y + r.height, engine::kCanvasHeight);
    EXPECT_GT(image->color.a, 0.3f);
    // The box in the middle is opaque: nothing beneath bleeds through.
    const engine::GameObject* frame = o->FindChild("frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->GetComponent<engine::Image>()->color.a, 1.0f);
  }
}

}  // namespace
}  // namespace rescue::testing
