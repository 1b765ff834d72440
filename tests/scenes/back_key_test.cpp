// Escape in the gameplay scene: it pauses a mission in play and resumes it, closes the settings
// opened from the pause panel, and leaves the objective and the end panels to their buttons.
#include "scenes/back_key.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rescue::testing
