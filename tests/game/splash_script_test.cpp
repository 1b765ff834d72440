/*
 * Runs the splash scene frame by frame and checks where it leads, how long it takes and what it
 * leaves in the preferences. Open registers the scenes and loads the splash at once;
 * SecondsUntilSceneChange then steps frames until another scene is active or a limit is reached.
 * Preferences that a case depends on are set before the splash loads. A case about a missing main
 * menu registers its own splash, because Open always adds that menu.
 */
#include "game/splash_script.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "game/game_clips.h"
#include "game/game_start_up_script.h"
#include "game/state/pref_keys.h"
#include "tests/game/mission_fixture.h"

namespace rescue::testing {
namespace {

using engine::Prefs;
using Kind = engine::AudioEvent::Kind;

class SplashTest : public GameTest {
 protected:
  // The splash as the app opens it, and the scenes it may go on to.
  void Open(bool withSound = true, bool withCutScene = true) {
    // withSound is captured by value because the builder outlives this call: a later
    // LoadSceneNow("Splash") runs it again after Open has returned.
    engine.RegisterScene("Splash", [withSound](engine::Scene& scene) {
      if (withSound) AddSoundPlayer(scene.CreateObject("soundController"));
      engine::GameObject& splash = scene.CreateObject("Splash");
      splash.AddComponent<GameStartUpScript>();
      splash.AddComponent<SplashScript>();
    });
    engine.RegisterScene("MainMenu", [](engine::Scene& scene) { scene.CreateObject("mainMenuPanel"); });
    if (withCutScene) engine.RegisterScene("CutScene", [](engine::Scene& scene) { scene.CreateObject("cutScene"); });
    engine.LoadSceneNow("Splash");
  }
  // Game time from the splash's first frame until the scene changed.
  double SecondsUntilSceneChange(double limit = 20) {
    // The first frame is run before the clock is read, so time spent loading is not counted in the
    // result.
    Frames(1);
    const double start = engine::Time::time();
    while (engine.activeSceneName() == "Splash" && engine::Time::time() - start < limit) Frames(1);
    // If the scene never changes, the result is at least the limit, so callers check the active
    // scene name as well.
    return engine::Time::time() - start;
  }
};

TEST_F(SplashTest, TheMenuMusicPlaysAndTheMainMenuFollowsAfterThreeSeconds) {
  Prefs::SetInt(keys::kMainCutScene, 1);
  Open();
  const double seconds = SecondsUntilSceneChange();
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  // The change is only noticed between frames, so the measured time can miss 3 s by a frame or so
  // at either end.
  EXPECT_NEAR(seconds, 3.0, 2 * kFrame);
  EXPECT_EQ(Played(Kind::Play, "menuMusic"), 1);
}

TEST_F(SplashTest, WithTheMusicOffTheSplashIsSilentAndStillMovesOn) {
  Prefs::SetInt(keys::kMainCutScene, 1);
  // 1 means off. The delay must stay the same, which shows that the move doesn't wait on the
  // music.
  Prefs::SetInt(keys::kIsMusicOn, 1);
  Open();
  const double seconds = SecondsUntilSceneChange();
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  EXPECT_NEAR(seconds, 3.0, 2 * kFrame);
  EXPECT_EQ(Played(Kind::Play, "menuMusic"), 0);
}

TEST_F(SplashTest, TheThreeSecondsAreGameTime) {
  Prefs::SetInt(keys::kMainCutScene, 1);
  Open();
  // At half speed, 3 s of game time take 3 / 0.5 = 6 s on the unscaled clock. That clock is used
  // for the limit too, and the scale is put back to 1 at the end so it doesn't carry over.
  engine::Time::SetTimeScale(0.5f);
  Frames(1);
  const double start = engine::Time::unscaledTime();
  while (engine.activeSceneName() == "Splash" && engine::Time::unscaledTime() - start < 20) Frames(1);
  EXPECT_NEAR(engine::Time::unscaledTime() - start, 6.0, 3 * kFrame);
  engine::Time::SetTimeScale(1);
}

TEST_F(SplashTest, TheFirstStartGoesToTheMainMenuToo) {
  // The opening cut scene is offered by the main menu; the splash never skips the menus.
  Open();
  SecondsUntilSceneChange();
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  // The splash must not write this key itself, or the main menu could no longer tell that the cut
  // scene is still due.
  EXPECT_FALSE(Prefs::HasKey(keys::kMainCutScene));
}

TEST_F(SplashTest, WithoutACutSceneOrASoundPlayerTheMainMenuStillFollows) {
  Open(/*withSound=*/false, /*withCutScene=*/false);
  SecondsUntilSceneChange();
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  EXPECT_TRUE(LogHas("the splash is silent"));
}

TEST_F(SplashTest, WithoutAMainMenuTheSplashStaysAndSaysSo) {
  engine.RegisterScene("Splash", [](engine::Scene& scene) { scene.CreateObject("Splash").AddComponent<SplashScript>(); });
  Prefs::SetInt(keys::kMainCutScene, 1);
  engine.LoadSceneNow("Splash");
  // 4 s is enough to pass the 3 s mark, where the move is tried and fails, without stepping
  // through the default 20.
  SecondsUntilSceneChange(4);
  EXPECT_EQ(engine.activeSceneName(), "Splash");
  EXPECT_TRUE(LogHas("there is no scene \"MainMenu\""));
}

TEST_F(SplashTest, TheFirstStartIsMarkedAndLaterStartsLeaveTheMark) {
  EXPECT_FALSE(Prefs::HasKey(keys::kIsFirstLaunch));
  Open();
  // Read before any frame has run, so the mark has to be written while the scene loads.
  EXPECT_EQ(Prefs::GetInt(keys::kIsFirstLaunch, 0), 1);
  engine.LoadSceneNow("Splash");
  EXPECT_EQ(Prefs::GetInt(keys::kIsFirstLaunch, 0), 1);

  // Storing 1 again would go unnoticed in the check above; 7 shows that an existing value is not
  // overwritten.
  Prefs::SetInt(keys::kIsFirstLaunch, 7);  // any mark that is there already is left alone
  engine.LoadSceneNow("Splash");
  EXPECT_EQ(Prefs::GetInt(keys::kIsFirstLaunch, 0), 7);
}

}  // namespace
}  // namespace rescue::testing
