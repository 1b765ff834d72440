// Escape in the gameplay scene: it pauses a mission in play and resumes it, closes the settings
// opened from the pause panel, and leaves the objective and the end panels to their buttons.
#include "scenes/back_key.h"

#include <gtest/gtest.h>

#include "crosspromo/cross_promo_interstitial.h"
#include "engine/input/input.h"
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
