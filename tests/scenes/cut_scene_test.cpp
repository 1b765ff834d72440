/*
 * Runs the cut scene on a test engine's clock and checks what is active, and where the ambulance
 * stands, on either side of its timed moments, then that the main menu loads. A full showing
 * leaves a stored flag at 1, and with that flag set the scene gives way to the menu at once.
 */
#include "scenes/cut_scene.h"

#include <gtest/gtest.h>

#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "game/state/pref_keys.h"
#include "scenes/cut_scene_script.h"
#include "tests/scenes/env_fixture.h"

namespace rescue::testing {
namespace {

class CutSceneTest : public SceneTest {
 protected:
  scenes::CutSceneScript& Script() { return *engine.FindObjectOfType<scenes::CutSceneScript>(); }
  void Open() {
    engine.LoadSceneNow("CutScene");
    Frames(1);
  }
};

TEST_F(CutSceneTest, TheAmbulanceDrivesToTheAccidentTheEnemiesComeHalfWayAndTheMenuFollows) {
  Open();
  const engine::Vec3 start = At("ambulance")->transform.position();
  EXPECT_FALSE(Active("enemieEnable"));
  EXPECT_TRUE(Active("characterDisable"));

  // The checks fall 0.2 s before and 0.2 s after the enemies' moment, so frame rounding cannot
  // decide them.
  RunSeconds(Script().enemiesAtSeconds - 0.2);
  EXPECT_FALSE(Active("enemieEnable"));
  EXPECT_GT(At("ambulance")->transform.position().x, start.x);
  RunSeconds(0.4);
  EXPECT_TRUE(Active("enemieEnable"));
  EXPECT_FALSE(Active("characterDisable"));

  // From 0.2 s past the enemies' moment this lands 0.2 s past the end of the drive.
  RunSeconds(Script().driveSeconds - Script().enemiesAtSeconds);
  EXPECT_EQ(At("ambulance")->transform.position(), Script().to);
  EXPECT_EQ(engine.activeSceneName(), "CutScene");
  RunSeconds(Script().holdSeconds + 0.2);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  EXPECT_TRUE(Active("MenuCanvas/mainMenuPanel"));  // the real menu, ready to use
  EXPECT_EQ(engine::Prefs::GetInt(keys::kMainCutScene, 0), 1);
}

TEST_F(CutSceneTest, ShownBeforeItGoesStraightToTheMenu) {
  engine::Prefs::SetInt(keys::kMainCutScene, 1);
  Open();
  Frames(1);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  EXPECT_EQ(engine::Prefs::GetInt(keys::kMainCutScene, 0), 1);
}

}  // namespace
}  // namespace rescue::testing
