/*
 * Tests the level selection, a panel with one grid of level buttons per mode whose open levels and
 * stars come from stored preferences. Open sets the mode, builds the main menu with the panel and
 * activates it. The panel then fills the grid of that mode, applies a pending unlock and soon
 * after hides the menu's loading overlay. Tests store their values before opening, because the
 * grid takes its state from them when it opens. From there they press levels or go through the
 * rewarded video, which raises the count of the selected mode by one.
 */
#include "menus/level_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/ui/ui.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "menus/ui_controller.h"
#include "tests/menus/menu_screens_fixture.h"

namespace rescue::testing {
namespace {

using engine::Prefs;

class LevelSelectionTest : public MenuScreensTest {
 protected:
  // The main menu with its level selection, which opens (as the vehicle screen opens it) for
  // `mode`; one frame runs so that the panel's first frame has passed.
  void Open(int mode) {
    // The mode has to be set before the panel opens, since it decides which grid is shown and
    // which count is read.
    Constant::SelectedMode = mode;
    UI_Controller* menu = nullptr;
    BuildMenu([this, &menu](engine::GameObject& canvas) {
      menu = &AddMainMenu(canvas);
      levels = &AddLevelSelection(canvas);
    });
    // The overlay is on when the panel opens, as the panel is expected to hide it a moment later.
    menu->loading->SetActive(true);
    levels->gameObject().SetActive(true);
    Frames(1);
  }

  std::string Grid(int mode) const { return mode == 0 ? "levelsGroup1" : "levelsGroup2"; }
  engine::Button& ButtonOf(int mode, int level) const {
    // Levels count from 1 and the lists from 0. A level beyond the grid makes at() throw, so that
    // a wrong number in a test does not read past the list.
    return *(mode == 0 ? levels->levelsList : levels->levelsList1).at(level - 1);
  }
  bool Unlocked(int mode, int level) const {
    engine::Button& b = ButtonOf(mode, level);
    const auto* image = b.gameObject().GetComponent<engine::Image>();
    // The button's state and its picture are set separately, so both are needed to call a level
    // open.
    return b.interactable && image->sprite == UnlockedFace();
  }
  bool Locked(int mode, int level) const {
    engine::Button& b = ButtonOf(mode, level);
    const auto* image = b.gameObject().GetComponent<engine::Image>();
    // Stricter than the opposite of Unlocked: a locked level also shows no number and no stars. A
    // half-updated button is therefore neither locked nor unlocked.
    return !b.interactable && image->sprite == LockedFace() && Number(mode, level).empty() && Stars(mode, level) == 0;
  }
  std::string Number(int mode, int level) const {
    return ButtonOf(mode, level).gameObject().FindChild("Text")->GetComponent<engine::Text>()->text;
  }
  // Counts the star images that are enabled, whichever they are: it does not check that they light
  // from the left.
  int Stars(int mode, int level) const {
    int lit = 0;
    for (int s = 1; s <= 3; ++s)
      if (ButtonOf(mode, level).gameObject().FindChild("Star" + std::to_string(s))->GetComponent<engine::Image>()->enabled())
        ++lit;
    return lit;
  }
  bool OfferInteractable() const {
    return At("levelSelection_Panel/EnableWatchVideoPanel")->GetComponent<engine::Button>()->interactable;
  }

  LevelController* levels = nullptr;
};

class FreshInstallGridTest : public LevelSelectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(FreshInstallGridTest, CreatesBothCountsAndOpensOnlyLevelOneOfTheSelectedMode) {
  const int mode = GetParam();
  // Makes sure that nothing is stored yet, otherwise the counts read below could be left from
  // elsewhere and not created by the panel.
  ASSERT_FALSE(Prefs::HasKey(keys::kTotalLevelsUnlock));
  Open(mode);
  // The fallback of -1 tells a missing key from a stored one. Both counts must exist although only
  // one mode was opened.
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlock, -1), 1);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlockMode1, -1), 1);

  EXPECT_TRUE(Active(Grid(mode)));
  // 1 - mode is the other mode: 0 gives 1 and 1 gives 0.
  EXPECT_FALSE(Active(Grid(1 - mode)));
  EXPECT_TRUE(Unlocked(mode, 1));
  EXPECT_EQ(Number(mode, 1), "1");
  const int count = mode == 0 ? 15 : 5;
  for (int level = 2; level <= count; ++level) EXPECT_TRUE(Locked(mode, level)) << "level " << level;
  // The other grid is not touched at all.
  EXPECT_TRUE(Locked(1 - mode, 1));
  EXPECT_TRUE(OfferInteractable());
}

INSTANTIATE_TEST_SUITE_P(BothModes, FreshInstallGridTest, ::testing::Values(0, 1),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

// Stored values of one opening and the stars expected from them. expectedStars may be shorter than
// the grid, as only the listed levels are compared.
struct StarsCase {
  const char* name;
  int mode;
  int unlocked;
  std::map<int, int> starKeys;       // level -> stored stars
  std::vector<int> expectedStars;    // per button from level 1
};

class GridStarsTest : public LevelSelectionTest, public ::testing::WithParamInterface<StarsCase> {};

// In the last case level 1 has 7 stored and lights 3, level 2 has nothing stored and lights 0, and
// level 3 has 2 stored but stays dark because only two levels are open.
TEST_P(GridStarsTest, UnlockedButtonsShowTheStarsOfTheSharedStarKeys) {
  const StarsCase& c = GetParam();
  Prefs::SetInt(keys::UnlockKey(c.mode), c.unlocked);
  for (const auto& [level, stars] : c.starKeys) Prefs::SetInt(keys::StarKey(level), stars);
  Open(c.mode);
  for (std::size_t i = 0; i < c.expectedStars.size(); ++i) {
    const int level = static_cast<int>(i) + 1;
    EXPECT_EQ(Stars(c.mode, level), c.expectedStars[i]) << "level " << level;
    if (level <= c.unlocked) {
      EXPECT_EQ(Number(c.mode, level), std::to_string(level));
    }
  }
  // The first level after the open ones must be locked. This needs a button there, so a case may
  // not open the whole grid.
  EXPECT_TRUE(Locked(c.mode, c.unlocked + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridStarsTest,
    ::testing::Values(
        StarsCase{"Mode0", 0, 4, {{2, 3}, {3, 1}}, {0, 3, 1, 0, 0}},
        // Level 2 won in mode 0 shows its stars on level 2 of mode 1 too: the key has no mode.
        StarsCase{"Mode1SharesTheKeys", 1, 2, {{2, 3}}, {0, 3, 0}},
        // A locked level never lights its stars, and a stored value above three lights three.
        StarsCase{"LockedAndOutOfRange", 0, 2, {{1, 7}, {3, 2}}, {3, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSelectionTest, ACompletedUnlockVideoOpensOneMoreLevelUpToTen) {
  Prefs::SetInt(keys::kTotalLevelsUnlock, 9);
  Open(0);
  Press("levelSelection_Panel/EnableWatchVideoPanel");
  EXPECT_TRUE(Active("watchVideoPanel"));
  Press("watchVideoPanel/UnlockOneLevelByRewardedVideo");
  // Pressing the button only requests the video. The unlock comes with the reward, so level 10 is
  // still locked at this point.
  EXPECT_EQ(RewardedAt("LvlSelectionRewarded"), 1);
  EXPECT_TRUE(Locked(0, 10)) << "nothing before the video ends";

  WatchVideo();
  EXPECT_TRUE(LogHas("One Level Unlocked For Mode 0"));
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlock), 10);
  // The pending mark is cleared together with the raise from 9 to 10. If it stayed, the next
  // opening would grant the level again.
  EXPECT_EQ(Prefs::GetInt(keys::kUnlockOneLevelMode0), 0);
  EXPECT_FALSE(Active("watchVideoPanel"));
  EXPECT_TRUE(Unlocked(0, 10));
  EXPECT_EQ(Number(0, 10), "10");

  // At ten a video would open nothing, so none is offered and no unlock is left pending.
  EXPECT_FALSE(OfferInteractable());
  // Called directly because the offer button no longer reacts. The methods have to refuse by
  // themselves, not just rely on the disabled button.
  levels->EnableWatchVideoPanel();
  EXPECT_FALSE(Active("watchVideoPanel"));
  levels->UnlockOneLevelByRewardedVideo();
  // Still the one request from before: the refused call asked for no second video.
  EXPECT_EQ(RewardedAt("LvlSelectionRewarded"), 1);
  EXPECT_TRUE(LogHas("mode 0 has 10 levels open; videos open levels only below 10; no video requested"));
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlock), 10);
  EXPECT_EQ(Prefs::GetInt(keys::kUnlockOneLevelMode0), 0);
  EXPECT_TRUE(Locked(0, 11));
}

// Both counts start at 3, so a raise of the wrong one would show: mode 1 goes to 4 and mode 0
// stays at 3.
TEST_F(LevelSelectionTest, TheHelicopterVideoRaisesItsOwnCount) {
  Prefs::SetInt(keys::kTotalLevelsUnlock, 3);
  Prefs::SetInt(keys::kTotalLevelsUnlockMode1, 3);
  Open(1);
  Press("levelSelection_Panel/EnableWatchVideoPanel");
  Press("watchVideoPanel/UnlockOneLevelByRewardedVideo");
  WatchVideo();
  EXPECT_TRUE(LogHas("One Level Unlocked For Mode 1"));
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlockMode1), 4);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlock), 3);
  EXPECT_TRUE(Unlocked(1, 4));
}

TEST_F(LevelSelectionTest, AVideoThatDoesNotEndUnlocksNothingAndAReportedRewardPaysOnce) {
  Prefs::SetInt(keys::kTotalLevelsUnlock, 2);
  Open(0);
  Press("levelSelection_Panel/EnableWatchVideoPanel");
  Press("watchVideoPanel/UnlockOneLevelByRewardedVideo");
  // Frames pass without a finished video. Neither time nor the open panel may grant the level.
  Frames(10);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlock), 2);
  EXPECT_TRUE(Active("watchVideoPanel"));

  WatchVideo();
  WatchVideo();  // a network that reports the same reward twice
  // Two reports raise the count once, from 2 to 3. The second is logged and pays nothing.
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlock), 3);
  EXPECT_EQ(Prefs::GetInt(keys::kUnlockOneLevelMode0), 0);
  EXPECT_TRUE(LogHas("reward already paid for this video"));
}

// Covers an unlock that was earned but not yet applied: the mark of 1 raises the count from 2 to 3
// on opening and is then cleared, so it counts once.
TEST_F(LevelSelectionTest, AnUnlockLeftPendingIsAppliedWhenTheGridOpens) {
  Prefs::SetInt(keys::kTotalLevelsUnlockMode1, 2);
  Prefs::SetInt(keys::kUnlockOneLevelMode1, 1);
  Open(1);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlockMode1), 3);
  EXPECT_EQ(Prefs::GetInt(keys::kUnlockOneLevelMode1), 0);
  EXPECT_TRUE(Unlocked(1, 3));
}

// A stored count and the number of buttons that must be open for it. The two differ only where the
// count exceeds the grid, as with 9 stored for the 5 buttons of mode 1.
struct AllOpenCase {
  const char* name;
  int mode;
  int stored;  // the mode's stored count, possibly above its levels
  int buttons;
};

class AllLevelsOpenTest : public LevelSelectionTest, public ::testing::WithParamInterface<AllOpenCase> {};

// Every level open, or a mode at the video ceiling (10 to 14 in mode 0): a video would open nothing.
TEST_P(AllLevelsOpenTest, TheGridStopsAtItsLastButtonAndNoVideoIsOffered) {
  const AllOpenCase& c = GetParam();
  Prefs::SetInt(keys::UnlockKey(c.mode), c.stored);
  // Marks an unlock as pending to show that opening the grid does not push the count past its
  // limit.
  Prefs::SetInt(keys::UnlockOneLevelKey(c.mode), 1);
  Open(c.mode);
  for (int level = 1; level <= c.buttons; ++level) EXPECT_TRUE(Unlocked(c.mode, level)) << "level " << level;
  // The pending unlock has no level left to open: it is neither applied nor dropped.
  EXPECT_EQ(Prefs::GetInt(keys::UnlockKey(c.mode)), c.stored);
  EXPECT_EQ(Prefs::GetInt(keys::UnlockOneLevelKey(c.mode)), 1);

  EXPECT_FALSE(OfferInteractable());
  levels->EnableWatchVideoPanel();
  EXPECT_FALSE(Active("watchVideoPanel"));
  // The direct call goes around the disabled button, and still no video may be requested.
  levels->UnlockOneLevelByRewardedVideo();
  EXPECT_EQ(RewardedAt("LvlSelectionRewarded"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AllLevelsOpenTest,
                         ::testing::Values(AllOpenCase{"Mode0AtFifteen", 0, 15, 15},
                                           AllOpenCase{"Mode0AtTheVideoCeiling", 0, 10, 10},
                                           AllOpenCase{"Mode0AtFourteen", 0, 14, 14},
                                           AllOpenCase{"Mode1AtFive", 1, 5, 5},
                                           AllOpenCase{"Mode1PastItsGrid", 1, 9, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSelectionTest, PressingLevelSevenRecordsItAndLoadsTheGameplayScene) {
  Prefs::SetInt(keys::kTotalLevelsUnlock, 8);
  Open(0);
  // Taken before the press, so that the check below counts this press alone and not earlier
  // clicks.
  const int clicks = Clicks();
  Press("levelsGroup1/LevelClicked_7");
  // The same level is stored in two ways: counted from 0 as 6 and counted from 1 as 7. Code that
  // reads one of these keys has to use the matching base.
  EXPECT_EQ(Prefs::GetInt(keys::kLevelCheck, -1), 6);
  EXPECT_EQ(Prefs::GetInt(keys::kLevelNo, -1), 7);
  EXPECT_EQ(LevelController::SelectedLevel, 7);
  EXPECT_EQ(Events("level-7-play"), 1);
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_TRUE(Active("Loading_img"));
  EXPECT_FALSE(LogHas("ShowInterstitial()")) << "no interstitial on a level press";
  // The load has only been started here, so the operation can be checked before the frames below
  // complete it.
  ASSERT_NE(levels->async, nullptr);
  EXPECT_EQ(levels->async->sceneName, "Env");
  Frames(5);
  EXPECT_EQ(engine.activeSceneName(), "Env");
  // SelectedLevel is static, so the choice outlives the menu scene and can be read in the gameplay
  // scene.
  EXPECT_EQ(LevelController::SelectedLevel, 7);
}

TEST_F(LevelSelectionTest, ALockedLevelDoesNotReact) {
  Open(0);
  auto* button = At("levelsGroup1/LevelClicked_2")->GetComponent<engine::Button>();
  // Press reports false when the button does not take the press, and nothing is recorded, not even
  // the key of the level number.
  EXPECT_FALSE(button->Press());
  EXPECT_EQ(LevelController::SelectedLevel, 0);
  EXPECT_FALSE(Prefs::HasKey(keys::kLevelNo));
}

TEST_F(LevelSelectionTest, EachOpeningHidesTheMenusLoadingOverlayATenthOfASecondLater) {
  Open(0);
  EXPECT_TRUE(Active("MainMenu/loading"));
  // A little more than the tenth of a second, so that the wait has surely ended. The check before
  // it shows that the overlay was still on after the first frame.
  RunSeconds(0.12);
  EXPECT_FALSE(Active("MainMenu/loading"));

  UI_Controller::instance->loading->SetActive(true);
  levels->gameObject().SetActive(false);
  // Hiding and showing the panel must start the wait anew. If it ran only on the first opening,
  // the overlay would stay up on the second.
  levels->gameObject().SetActive(true);
  Frames(2);
  EXPECT_TRUE(Active("MainMenu/loading"));
  RunSeconds(0.12);
  EXPECT_FALSE(Active("MainMenu/loading"));
}

TEST_F(LevelSelectionTest, ReturningToTheGridShowsProgressMadeSinceItLastOpened) {
  Open(0);
  // The panel is closed before the values change, so the new stars and the second level can only
  // appear through the reopening.
  levels->gameObject().SetActive(false);
  // What a won mission stores.
  Prefs::SetInt(keys::kTotalLevelsUnlock, 2);
  Prefs::SetInt(keys::StarKey(1), 2);
  levels->gameObject().SetActive(true);
  EXPECT_EQ(Stars(0, 1), 2);
  EXPECT_TRUE(Unlocked(0, 2));
}

TEST_F(LevelSelectionTest, ASecondLevelSelectionRemovesItselfOnItsFirstFrame) {
  Open(0);
  engine::GameObject& second = engine.Instantiate("secondLevels", [](engine::GameObject& o) {
    o.AddComponent<LevelController>();
  });
  Frames(2);
  // The first panel stays the shared instance. The second must remove itself without taking that
  // place, or the instance would point to a destroyed object.
  EXPECT_EQ(LevelController::instance.Get(), levels);
  EXPECT_EQ(engine.Find("secondLevels"), nullptr);
  (void)second;
}

TEST_F(LevelSelectionTest, WithoutItsSceneObjectsEveryStepWarnsAndGoesOn) {
  Constant::SelectedMode = 0;
  // A controller with none of its references set, on an otherwise empty canvas.
  BuildMenu([](engine::GameObject& canvas) { canvas.CreateChild("bare").AddComponent<LevelController>(); }, false);
  Frames(1);
  auto* bare = engine.FindObjectOfType<LevelController>();
  ASSERT_NE(bare, nullptr);
  Prefs::SetInt(keys::kTotalLevelsUnlock, 3);
  bare->UpdateLevelsUI();
  bare->EnableWatchVideoPanel();
  bare->DisableWatchVideoPanel();
  // The press still has to record the level and load the scene, as the last two checks show,
  // although there is no overlay or grid to update.
  bare->LevelClicked(1);
  bare->Update_Cash(100);
  Frames(5);
  EXPECT_TRUE(LogHas("LevelController: levelsGroup1 is not set; skipped"));
  EXPECT_TRUE(LogHas("LevelController: watchVideoPanel is not set; skipped"));
  EXPECT_EQ(LevelController::SelectedLevel, 1);
  EXPECT_EQ(engine.activeSceneName(), "Env");
}

}  // namespace
}  // namespace rescue::testing
