// The main-menu and splash scenes as built: every operation bound to a button has its button,
// objects are named after the fields that refer to them, the shared objects are shared, the
// first frames on a fresh install, Escape, and what lives on across scene loads.
#include "scenes/main_menu_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crosspromo/cross_promo_client_controller.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/settings/prefs.h"
#include "engine/ui/ui.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "menus/fps_test.h"
#include "menus/level_controller.h"
#include "menus/player_buy_handler.h"
#include "menus/ui_controller.h"
#include "menus/vehicle_manager.h"
#include "scenes/back_key.h"
#include "scenes/ui_art.h"
#include "tests/scenes/env_fixture.h"
#include "wallet/cash_bundles_manager.h"

namespace rescue::testing {
namespace {

using engine::GameObject;

// Plays the built menu, splash and cut scenes through button presses, simulated frames and the
// Escape key, then reads back active objects, texts, preferences and component fields. A scene has
// to be loaded before anything is looked up, because the accessors go to the controllers of the
// scene that is live. Preferences outlast a scene load, so tests seed them first and load
// afterwards. A second fixture further down does the same for the icon panel that lives on across
// menu loads, and one test checks drawn sprites with no scene at all.
class MainMenuSceneTest : public SceneTest {
 protected:
  // Sets the cut-scene key before the load, so the menu opens as for a player who has seen the
  // intro and does not offer it. Tests of a first visit must load the scene themselves. The frame
  // afterwards lets them read the menu as its first frame leaves it.
  void OpenMenu() {
    engine::Prefs::SetInt(keys::kMainCutScene, 1);
    engine.LoadSceneNow("MainMenu");
    Frames(1);
  }
  UI_Controller& menu() { return *UI_Controller::instance.Get(); }
  // Searched afresh on every call, so after a second LoadSceneNow it gives the controller of the
  // new scene. Do not keep the reference across a load.
  LevelController& levels() { return *engine.FindObjectOfType<LevelController>(true); }
  // The index is the mode number: 0 is the ambulance screen, 1 the helicopter screen.
  VehicleManager& vehicles(int mode) { return *menu().vehicleManager[static_cast<std::size_t>(mode)].Get(); }
  // One frame with the key down and one with it up, so two calls in a row are two separate presses
  // and not one long hold.
  void Escape() {
    engine::Input::SetKey(engine::Key::Escape, true);
    Frames(1);
    engine::Input::SetKey(engine::Key::Escape, false);
    Frames(1);
  }
  // Goes to the level grid of `mode` as a player does.
  void OpenGrid(int mode) {
    // A failed ASSERT returns from OpenGrid only. The calling test runs on, so read the first
    // failure in the log before the later ones.
    ASSERT_TRUE(Press("mainMenuPanel/ModeSelection_Panel"));
    // The mode is the suffix of the button's name: OpenGrid(1) presses ModeSelection_1, then
    // Next_Level on helicopterSelection.
    ASSERT_TRUE(Press("modeSelection_Panel/ModeSelection_" + std::to_string(mode)));
    Frames(1);
    ASSERT_TRUE(Press(std::string(mode == 0 ? "ambulance_Selection" : "helicopterSelection") + "/Next_Level"));
    RunSeconds(0.2);  // the grid takes the loading overlay down
  }
};

// The paths are listed by hand, and the last part of each is the name of the operation the button
// is there for. The test presses nothing: it asks whether the object exists, is a Button and has a
// listener. A new menu operation needs its path added here to be covered.
TEST_F(MainMenuSceneTest, EveryOperationBoundToAButtonHasItsButton) {
  OpenMenu();
  std::vector<std::string> paths = {
      "mainMenuPanel/ModeSelection_Panel", "mainMenuPanel/PlayerBuy_Panel", "mainMenuPanel/Setting_Panel",
      "mainMenuPanel/Exit_Panel", "mainMenuPanel/GoTorateUS", "mainMenuPanel/moreAppsButtonAction",
      "mainMenuPanel/Show_One_Rewarded_Video", "mainMenuPanel/RewardOnAdWatchButton2_Test",
      "mainMenuPanel/Open_More_Cash_Dialogue", "modeSelection_Panel/ModeSelection_0",
      "modeSelection_Panel/ModeSelection_1", "modeSelection_Panel/ModeSelection_Panel_Off",
      "modeSelection_Panel/cashPlusButton/zCashBundles", "modeSelection_Panel/cashPlusButton/zWatchVideo",
      "levelSelection_Panel/LevelSelection_Panel_Off", "levelSelection_Panel/EnableWatchVideoPanel",
      "watchVideoPanel/UnlockOneLevelByRewardedVideo", "watchVideoPanel/DisableWatchVideoPanel",
      "playerBuy_Panel/PlayerBuy_Panel_Off", "playerBuy_Panel/BuyPlayer_1_", "playerBuy_Panel/BuyPlayer_2_",
      "playerBuy_Panel/BuyPlayer_3_", "playerBuy_Panel/BuyPlayer_4_", "playerBuy_Panel/BuyPlayer_5",
      "playerBuy_Panel/BuyGUN_1", "playerBuy_Panel/BuyGUN_2", "playerBuy_Panel/ClickedWeapon_1",
      "playerBuy_Panel/ClickedWeapon_2", "notSufficientCash/NoEnoughCash_Off", "settingPanel/SoundBtnClick",
      "settingPanel/MusicBtnClick", "settingPanel/Setting_Panel_Off", "exit_Panel/GameQuit",
      "exit_Panel/Exit_Panel_Off", "awardedDialogue/Disbale_Awarded_Dialogue",
      "canvasGameobject/InAppScript/watchVideo", "InAppScript/functionVideo_0", "InAppScript/functionVideo_1",
      "panelConfirmation/closeFunction", "mainMenuPanel/PlayCutScene", "mainMenuPanel/MainMenuPanel_Off",
      "MenuCanvas/MainMenuPanel"};
  // These names count from 0 while the BuyPlayer ones above count from 1, so SelectedPlayer_4 and
  // BuyPlayer_5 both stand for the fifth vehicle.
  for (int i = 0; i < 5; ++i) paths.push_back("playerBuy_Panel/SelectedPlayer_" + std::to_string(i));
  // LevelClicked_1 to LevelClicked_5 exist in both groups, so the group has to be part of the path
  // to tell the two buttons apart.
  for (int n = 1; n <= 15; ++n) paths.push_back("levelsGroup1/LevelClicked_" + std::to_string(n));
  for (int n = 1; n <= 5; ++n) paths.push_back("levelsGroup2/LevelClicked_" + std::to_string(n));
  // Both vehicle screens carry the same sixteen operations, which gives 32 paths. The screen names
  // are not formed alike: one has an underscore, the other has none.
  for (const char* screen : {"ambulance_Selection", "helicopterSelection"}) {
    for (const char* op : {"Right", "Left", "Buy_Character", "Next_Level", "BackButton", "FreeCash", "LevelSelection_Panel",
                           "Set_Rewarded_Video_Num_1", "Set_Rewarded_Video_Num_2", "Set_Rewarded_Video_Num_3",
                           "Show_More_Rewarded_Video", "earn/Enable_GameObject_watch_Confirmation_Simple",
                           "watch_Confirmation_Simple/Show_One_Rewarded_Video",
                           "watch_Confirmation_Simple/Disable_GameObject_watch_Confirmation_Simple",
                           "inSufficient_Cash_Dialogue/Enable_GameObject_watch_Confirmation_Simple",
                           "inSufficient_Cash_Dialogue/Disable_GameObject_inSufficient_Cash_Dialogue"})
      paths.push_back(std::string(screen) + "/" + op);
  }
  for (const std::string& path : paths) {
    GameObject* object = At(path);
    // A missing object or Button ends the test at that path, since the next lines dereference it.
    // A button without a listener is only noted, so one run can report several of those.
    ASSERT_NE(object, nullptr) << path;
    auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path << " is not a button";
    EXPECT_GE(button->listenerCount(), 1u) << path << " calls nothing";
  }
}

// Two kinds of check: an object's name is compared with the field that refers to it, which catches
// two fields wired the wrong way round although neither is null, and objects meant to be shared
// are compared by pointer.
TEST_F(MainMenuSceneTest, FieldsNameTheObjectsTheyReferToAndSharedObjectsAreShared) {
  OpenMenu();
  UI_Controller& m = menu();
  // playerCash is listed twice, once from the menu controller and once from the level controller.
  // Both must refer to an object of that name.
  const std::vector<std::pair<GameObject*, const char*>> named = {
      {m.modeSelection_Panel, "modeSelection_Panel"}, {m.levelSelection_Panel, "levelSelection_Panel"},
      {m.playerBuy_Panel, "playerBuy_Panel"},         {m.exit_Panel, "exit_Panel"},
      {m.settingPanel, "settingPanel"},               {m.mainMenuPanel, "mainMenuPanel"},
      {m.ambulance_Selection, "ambulance_Selection"}, {m.helicopterSelection, "helicopterSelection"},
      {m.loading, "loading"},                         {m.awardedDialogue, "awardedDialogue"},
      {&m.rewardedCash->gameObject(), "rewardedCash"}, {&m.playerCash->gameObject(), "playerCash"},
      {&m.totalRewardTxt->gameObject(), "totalRewardTxt"}, {levels().levelsGroup1, "levelsGroup1"},
      {levels().levelsGroup2, "levelsGroup2"},         {levels().watchVideoPanel, "watchVideoPanel"},
      {levels().Loading_img, "Loading_img"},           {&levels().playerCash->gameObject(), "playerCash"}};
  for (const auto& [object, name] : named) {
    ASSERT_NE(object, nullptr) << name;
    EXPECT_EQ(object->name, name);
  }
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode);
    VehicleManager& v = vehicles(mode);
    EXPECT_EQ(v.playerTag, mode == 0 ? "Ambulance" : "Helicopter");
    EXPECT_EQ(v.rightBTN->name, "Right");
    EXPECT_EQ(v.leftBTN->name, "Left");
    EXPECT_EQ(v.buyBTN->name, "Buy_Character");
    EXPECT_EQ(v.NextBtn->name, "Next_Level");
    EXPECT_EQ(v.playerPrice->gameObject().name, "playerPrice");
    EXPECT_EQ(v.inSufficient_Cash_Dialogue->name, "inSufficient_Cash_Dialogue");
    EXPECT_EQ(v.watch_Confirmation_Simple->name, "watch_Confirmation_Simple");
    EXPECT_NE(v.playerCash, m.playerCash);  // each screen counts its own text
    // Compared as pointers, because a second object that happened to be called "loading" would
    // pass a check by name. The next three lines hold the same rule for the reward dialogue, its
    // text and the level grid.
    EXPECT_EQ(v.loading, m.loading);
    EXPECT_EQ(v.awardedDialogue, m.awardedDialogue);
    EXPECT_EQ(v.rewardedCash, m.rewardedCash);
    EXPECT_EQ(v.levelSelection, m.levelSelection_Panel);
    // Each manager is asked only for the field of its own mode: ambulanceMode for mode 0,
    // heliCopterMode for mode 1.
    EXPECT_EQ((mode == 0 ? v.ambulanceMode : v.heliCopterMode)->name, mode == 0 ? "ambulanceMode" : "heliCopterMode");
    // An ASSERT, since players[1] is read below and a shorter list would be read past its end.
    ASSERT_GE(v.players.size(), 3u);
    EXPECT_EQ(v.players.size(), v.playersPrice.size());
    EXPECT_EQ(v.playersPrice[0], 0);  // the first is free
    // Prices must rise strictly, so two vehicles at the same price fail. The loop starts at 1
    // because each price is compared with the one before it.
    for (std::size_t i = 1; i < v.playersPrice.size(); ++i) EXPECT_GT(v.playersPrice[i], v.playersPrice[i - 1]);
    // Vehicle names are the tag plus a zero-based index: the second vehicle is "Ambulance1" or
    // "Helicopter1".
    EXPECT_EQ(v.players[1]->name, v.playerTag + "1");
  }
  EXPECT_TRUE(At("ambulance_Selection/playerCash") != At("helicopterSelection/playerCash"));

  auto& shop = *engine.FindObjectOfType<PlayerBuyHandler>(true);
  // The trailing underscore belongs to the name: BuyPlayer_2_ has one and BuyPlayer_5 has none.
  // Paths given to At() and Press() must use the same spelling.
  EXPECT_EQ(shop.player_2_buy->name, "BuyPlayer_2_");
  EXPECT_EQ(shop.player_5_buy->name, "BuyPlayer_5");
  // The field counts from 1 and the object from 0, so selectPlayer_3 refers to SelectedPlayer_2.
  EXPECT_EQ(shop.selectPlayer_3->name, "SelectedPlayer_2");
  // The marker's name does not say which vehicle it belongs to, so its parent is checked as well:
  // index 4 sits under Character_5.
  EXPECT_EQ(shop.selectedPlayer[4]->name, "selectedPlayer");
  EXPECT_EQ(shop.selectedPlayer[4]->parent()->name, "Character_5");
}

// Reads the buttons as they are built, before any grid has been opened. Even level 1 is locked
// here; showing a grid is what opens it, as the next test checks.
TEST_F(MainMenuSceneTest, EveryLevelButtonHasItsNumberAndThreeStarsAndStartsLocked) {
  OpenMenu();
  for (auto* list : {&levels().levelsList, &levels().levelsList1}) {
    // levelsList is the ground grid with 15 levels, levelsList1 the helicopter grid with 5.
    // Comparing the list's address tells which one the loop is on.
    const bool ground = list == &levels().levelsList;
    ASSERT_EQ(list->size(), ground ? 15u : 5u);
    for (std::size_t i = 0; i < list->size(); ++i) {
      GameObject& button = (*list)[i]->gameObject();
      EXPECT_EQ(button.name, "LevelClicked_" + std::to_string(i + 1));
      EXPECT_EQ(button.parent()->name, ground ? "levelsGroup1" : "levelsGroup2");
      EXPECT_FALSE((*list)[i]->interactable);
      EXPECT_EQ(button.GetComponent<engine::Image>()->sprite->name, "locked");
      ASSERT_NE(button.FindChild("Text"), nullptr);
      for (int j = 1; j <= 3; ++j) {
        GameObject* star = button.FindChild("Star" + std::to_string(j));
        ASSERT_NE(star, nullptr);
        // A star is hidden by switching off its Image while the object stays in place, so the
        // check is on enabled() and not on whether the object is active.
        EXPECT_FALSE(star->GetComponent<engine::Image>()->enabled());
      }
    }
  }
  EXPECT_NE(levels().imgOn, nullptr);
}

// On a fresh install the first grid shown creates both unlock keys; stars come from the shared
// star keys on both grids.
TEST_F(MainMenuSceneTest, AFreshInstallOpensLevelOneAndBothGridsShowTheSharedStars) {
  OpenMenu();
  OpenGrid(0);
  // GetInt returns the default 0 for a key that was never written, so 1 shows that the key was
  // created. Only the ambulance grid was opened, yet the helicopter key must be there too.
  EXPECT_EQ(engine::Prefs::GetInt(keys::kTotalLevelsUnlock, 0), 1);
  EXPECT_EQ(engine::Prefs::GetInt(keys::kTotalLevelsUnlockMode1, 0), 1);
  EXPECT_EQ(At("levelsGroup1/LevelClicked_1/Text")->GetComponent<engine::Text>()->text, "1");
  EXPECT_TRUE(At("levelsGroup1/LevelClicked_1")->GetComponent<engine::Button>()->interactable);
  // A locked level shows the lock picture and an empty text in place of its number.
  EXPECT_EQ(At("levelsGroup1/LevelClicked_2/Text")->GetComponent<engine::Text>()->text, "");
  EXPECT_EQ(At("levelsGroup1/LevelClicked_2")->GetComponent<engine::Image>()->sprite->name, "locked");

  // Level 2 won with three stars in mode 0; the helicopter's level 2 shows them too.
  engine::Prefs::SetInt(keys::StarKey(2), 3);
  // The star key written above has no mode in it, which is why both grids read the same stars. The
  // unlock count does belong to one mode, and 2 brings helicopter level 2 into the open range.
  engine::Prefs::SetInt(keys::kTotalLevelsUnlockMode1, 2);
  // The load builds the menu anew, so what the grid shows next comes from the preferences and not
  // from the earlier visit.
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  OpenGrid(1);
  EXPECT_TRUE(Active("levelsGroup2"));
  EXPECT_FALSE(Active("levelsGroup1"));
  for (int j = 1; j <= 3; ++j)
    EXPECT_TRUE(At("levelsGroup2/LevelClicked_2/Star" + std::to_string(j))->GetComponent<engine::Image>()->enabled());
  // Level 1 is unlocked but has no stars saved, so unlocking alone must light none.
  EXPECT_FALSE(At("levelsGroup2/LevelClicked_1/Star1")->GetComponent<engine::Image>()->enabled());
}

// What Escape does depends on the panel on top, so the test stacks panels and takes them off one
// at a time: exit question to menu, then dialogue to grid to vehicle screen. Each step also checks
// that the panel underneath stayed.
TEST_F(MainMenuSceneTest, EscapePressesTheBackOrCloseButtonOnTopAndNothingWhileLoading) {
  OpenMenu();
  Escape();  // on the main menu: the exit question
  EXPECT_TRUE(Active("exit_Panel"));
  Escape();
  EXPECT_FALSE(Active("exit_Panel"));
  EXPECT_TRUE(Active("mainMenuPanel"));

  // Next_Level lays the grid over the vehicle screen, which stays active beneath it. The second
  // Escape below counts on that.
  OpenGrid(0);
  ASSERT_TRUE(Active("levelSelection_Panel"));
  ASSERT_TRUE(Press("levelSelection_Panel/EnableWatchVideoPanel"));
  Escape();  // the dialogue first
  EXPECT_FALSE(Active("watchVideoPanel"));
  EXPECT_TRUE(Active("levelSelection_Panel"));
  Escape();  // then the grid, back to the vehicle screen under it
  EXPECT_FALSE(Active("levelSelection_Panel"));
  EXPECT_TRUE(Active("ambulance_Selection"));

  // The overlay is put up by hand to stand for a load in progress. Escape must then leave both the
  // screen and the scene alone, though the vehicle screen would otherwise be the one to go back
  // from.
  At("MenuCanvas/loading")->SetActive(true);
  Escape();
  EXPECT_TRUE(Active("ambulance_Selection"));
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

// Guards against a balance text that is filled in only once: the cash changes while the grid is
// closed, and reopening it must show the new sum without a scene load.
TEST_F(MainMenuSceneTest, TheLevelGridShowsTheBalanceOfNowWhenItOpensAgain) {
  OpenMenu();
  OpenGrid(0);
  EXPECT_EQ(TextAt("levelSelection_Panel/playerCash"), "0");
  ASSERT_TRUE(Press("levelSelection_Panel/LevelSelection_Panel_Off"));
  ASSERT_TRUE(Press("ambulance_Selection/FreeCash"));  // the gift pays while the grid is closed
  RunSeconds(3);
  // This key holds the cash balance, whatever its name suggests: the grid's cash text is compared
  // with it. The gift's size is not written into the test, so it can change without breaking it.
  const std::string balance = std::to_string(engine::Prefs::GetInt(keys::kTotalStars, 0));
  // Without this, a gift that paid nothing would let a stale "0" pass the last check.
  ASSERT_NE(balance, "0");
  ASSERT_TRUE(Press("ambulance_Selection/Next_Level"));
  RunSeconds(0.2);
  EXPECT_EQ(TextAt("levelSelection_Panel/playerCash"), balance);
}

TEST_F(MainMenuSceneTest, TheMenuPutAwayComesBackAndTheGridIsALookFromTheVehicleScreen) {
  OpenMenu();
  ASSERT_TRUE(Press("mainMenuPanel/MainMenuPanel_Off"));
  EXPECT_FALSE(Active("mainMenuPanel"));
  // The way back is a button directly under MenuCanvas, outside the panel it restores, so it can
  // still be pressed when that panel is off. Only the first letter's case tells MainMenuPanel, the
  // button, from mainMenuPanel, the panel.
  ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel"));
  EXPECT_TRUE(Active("mainMenuPanel"));

  ASSERT_TRUE(Press("mainMenuPanel/ModeSelection_Panel"));
  ASSERT_TRUE(Press("modeSelection_Panel/ModeSelection_1"));
  Frames(1);
  // A second way to the grid beside Next_Level. It too must pick the group of the current mode,
  // here levelsGroup2.
  ASSERT_TRUE(Press("helicopterSelection/LevelSelection_Panel"));
  RunSeconds(0.2);
  EXPECT_TRUE(Active("levelSelection_Panel"));
  EXPECT_TRUE(Active("levelsGroup2"));
  EXPECT_FALSE(Active("levelsGroup1"));
  ASSERT_TRUE(Press("levelSelection_Panel/LevelSelection_Panel_Off"));
  EXPECT_FALSE(Active("levelSelection_Panel"));
  EXPECT_TRUE(Active("helicopterSelection"));
}

// The quit question puts the main menu away, which leaves bare the way back from a menu put away
// (its title, hint and BACK TO MENU, under every screen). The question covers them whole with
// something opaque: none of it shows through behind "Your progress is saved.".
TEST_F(MainMenuSceneTest, TheQuitQuestionLetsNothingOfThePutAwayMenuShowThrough) {
  OpenMenu();
  ASSERT_TRUE(Press("mainMenuPanel/Exit_Panel"));
  Frames(1);
  ASSERT_TRUE(Active("exit_Panel"));
  std::vector<engine::Rect> opaque;
  std::vector<GameObject*> todo{At("exit_Panel")};
  // Walks exit_Panel and everything below it with an explicit stack. The visiting order does not
  // matter, as the rectangles are only collected.
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    // Only an enabled image with full alpha counts as cover. A dimming backdrop at alpha 0.8 would
    // leave the text behind it readable.
    if (auto* image = o->GetComponent<engine::Image>(); image && image->enabled() && image->color.a >= 1)
      opaque.push_back(o->GetComponent<engine::RectTransform>()->CanvasRect());
    for (int i = 0; i < o->ChildCount(); ++i) todo.push_back(o->Child(i));
  }
  for (const char* path : {"MenuCanvas/menuHidden", "MenuCanvas/menuHiddenHint", "MenuCanvas/MainMenuPanel"}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Active(path)) << "the way back lies under every screen";
    const engine::Rect r = At(path)->GetComponent<engine::RectTransform>()->CanvasRect();
    bool covered = false;
    // One rectangle must contain the whole target; two that cover it only together do not count.
    // For example, a cover at (0, 0) of 100 by 50 contains a target at (10, 10) of 20 by 20,
    // because 100 and 50 both reach past 30.
    for (const engine::Rect& c : opaque)
      covered = covered || (c.x <= r.x && c.y <= r.y && c.x + c.width >= r.x + r.width && c.y + c.height >= r.y + r.height);
    EXPECT_TRUE(covered);
  }
}

// Loads the scene directly, because OpenMenu would mark the cut scene as seen and the button would
// not be offered.
TEST_F(MainMenuSceneTest, TheMenuOffersTheOpeningCutSceneUntilItHasBeenSeen) {
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  ASSERT_TRUE(Active("mainMenuPanel/PlayCutScene"));
  ASSERT_TRUE(Press("mainMenuPanel/PlayCutScene"));
  Frames(1);
  EXPECT_EQ(engine.activeSceneName(), "CutScene");
  // The key is already set while the cut scene is still running, so the offer is withdrawn on
  // entering it and not on reaching its end.
  EXPECT_EQ(engine::Prefs::GetInt(keys::kMainCutScene, 0), 1);
  // Waits at most 1800 frames, thirty seconds at 60 a second, and stops as soon as the menu is
  // back. The ASSERT after it turns a cut scene that never ends into a failure instead of a hang.
  for (int i = 0; i < 60 * 30 && engine.activeSceneName() != "MainMenu"; ++i) Frames(1);
  ASSERT_EQ(engine.activeSceneName(), "MainMenu");
  Frames(1);
  EXPECT_FALSE(Active("mainMenuPanel/PlayCutScene"));
  EXPECT_TRUE(Active("mainMenuPanel"));
}

TEST_F(MainMenuSceneTest, TheSplashGoesToTheMenuOnTimeWithMusicOffAndTheWalletAndMeterLiveOn) {
  engine::Audio::SetBackend(nullptr);
  // Emptied so that the count of menuMusic further down covers only what is played from the splash
  // on.
  engine::Audio::recorder()->Clear();
  engine::Prefs::SetInt(keys::kMainCutScene, 1);
  // For this key 1 goes with silence: the test expects no play of menuMusic while it is set. Check
  // the direction before reusing it.
  engine::Prefs::SetInt(keys::kIsMusicOn, 1);
  engine.LoadSceneNow("Splash");
  Frames(1);
  EXPECT_EQ(engine::Prefs::GetInt(keys::kIsFirstLaunch, 0), 1);
  // The address is kept to compare with the instance found in the menu later. The same object has
  // to live on, not an equal one made anew.
  cashBundlesManager* wallet = cashBundlesManager::instance.Get();
  ASSERT_NE(wallet, nullptr);
  // Brackets the splash's length: still up after one frame and 2.9 seconds, gone 0.2 seconds
  // later, so the change must come at about three seconds.
  RunSeconds(2.9);
  EXPECT_EQ(engine.activeSceneName(), "Splash");
  RunSeconds(0.2);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  EXPECT_EQ(engine::Audio::recorder()->Count(engine::AudioEvent::Kind::Play, "menuMusic"), 0);

  // The same wallet in the menu, no second one, and one smoothed meter however often the menu
  // is entered.
  engine.LoadSceneNow("MainMenu");
  Frames(2);
  EXPECT_EQ(cashBundlesManager::instance.Get(), wallet);
  // Counts objects as well as comparing the instance, since a duplicate could exist without ever
  // becoming the instance.
  EXPECT_EQ(engine.FindObjectsOfType<cashBundlesManager>(true).size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<FPS_Test_>(true).size(), 1u);
  // The text has to match the log message letter for letter, odd spelling included. Were it
  // changed only here, the check would pass whatever was logged.
  EXPECT_FALSE(LogHas("Violation of Singelton pattern"));
}

TEST_F(MainMenuSceneTest, TheVehicleChosenPaintsEveryVehicleOfItsModeInPlay) {
  // A zero-based index, so 2 is the third vehicle. It is set before OpenEnv so that the scene is
  // built with the choice already made.
  engine::Prefs::SetInt(keys::kAmbulanceTexture, 2);
  OpenEnv(0, 1);
  // Level 1 is the one being played, yet level 5's vehicle must have the same paint: the choice
  // holds for the whole mode. The helicopter below must differ, so it does not spill into the
  // other mode.
  const engine::Color paint = At("Mode0Levels/Level_5/player")->GetComponent<engine::ShapeRenderer>()->shownColor();
  EXPECT_EQ(paint, At("Mode0Levels/Level_1/player")->GetComponent<engine::ShapeRenderer>()->shownColor());
  EXPECT_NE(paint, At("Mode1Levels/Level_1/player")->GetComponent<engine::ShapeRenderer>()->shownColor());
  EXPECT_FLOAT_EQ(paint.r, 1);     // the third ground vehicle is yellow
  EXPECT_LT(paint.b, 0.5f);
}

// The drawn pictures: opaque where the shape is, clear around it.
TEST(MenuArtTest, ShapesAreOpaqueInsideAndClearOutside) {
  struct Case {
    const char* name;
    std::shared_ptr<engine::Sprite> sprite;
    int insideX, insideY;
  };
  // Each case gives a point known to lie inside its shape. The face is 120 by 60, so (60, 30) is
  // its centre; the lock is probed on its body at (16, 44), away from the keyhole at (32, 40).
  const std::vector<Case> cases = {{"star", scenes::art::Star(), 32, 34},
                                   {"coin", scenes::art::Coin(), 32, 20},
                                   {"lock", scenes::art::Lock(), 16, 44},
                                   {"face", scenes::art::Face({120, 60}, 14), 60, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Checked first, because the pixel reads that follow rely on a full width by height buffer.
    ASSERT_EQ(c.sprite->pixels.size(), static_cast<std::size_t>(c.sprite->width * c.sprite->height));
    EXPECT_GT(scenes::art::PixelAt(*c.sprite, c.insideX, c.insideY).a, 0.99f);
    EXPECT_LT(scenes::art::PixelAt(*c.sprite, 0, 0).a, 0.01f);  // a corner
  }
  // The lock's keyhole is dark, its body lighter.
  const auto lock = scenes::art::Lock();
  EXPECT_LT(scenes::art::PixelAt(*lock, 32, 40).r, 0.3f);
  EXPECT_GT(scenes::art::PixelAt(*lock, 16, 44).r, 0.4f);
  // Compares pointers, not pictures: asking again with the same size and second argument must
  // return the same sprite object.
  EXPECT_EQ(scenes::art::Face({120, 60}, 14), scenes::art::Face({120, 60}, 14));  // made once
}

}  // namespace
}  // namespace rescue::testing

namespace rescue::testing {
namespace {

// The main menu and the cross promotion: the menu shows the icon panel at the main menu's
// placement with its main panel and hides it with it; the panel lives on across menu reloads.
class MainMenuCrossPromoTest : public SceneTest {
 protected:
  void OpenMenu() {
    engine::Prefs::SetInt(keys::kMainCutScene, 1);
    engine.LoadSceneNow("MainMenu");
    Frames(1);
  }
  // Looks the panel up by name and dereferences it, so the menu must have been loaded once. Its
  // scale tells whether it shows: 1 is up, 0 is hidden, while the object itself stays active.
  engine::RectTransform& PanelRect() { return *At("_CrossPromoPannel")->GetComponent<engine::RectTransform>(); }
};

TEST_F(MainMenuCrossPromoTest, TheIconPanelFollowsTheMainMenuPanel) {
  OpenMenu();
  kavo::CrossPromoClientController* icons = kavo::CrossPromoClientController::Instance();
  ASSERT_NE(icons, nullptr);
  ASSERT_EQ(icons->_crossPromoModel.size(), 4u);
  // A model's position in the list equals its screen number, so entry 0 can be taken as the main
  // menu's placement below.
  for (int s = 0; s < 4; ++s) EXPECT_EQ(static_cast<int>(icons->_crossPromoModel[s]._screenName), s);
  // Calls the load callback by hand with one app, so the icons arrive without any request being
  // made.
  icons->CrossPromotionServerController__onCrossPromoIconLoaded({kavo::AppDetails{"https://example.com/a", "com.maker.a", nullptr}});
  Frames(1);
  ASSERT_TRUE(Active("_CrossPromoPannel"));
  const kavo::CrossPromoModel& home = icons->_crossPromoModel[0];
  EXPECT_FLOAT_EQ(PanelRect().scale.x, 1) << "the menu's first frame showed it";
  EXPECT_FLOAT_EQ(PanelRect().anchoredPosition.x, home.iconPosition.x);
  EXPECT_FLOAT_EQ(PanelRect().anchoredPosition.y, home.iconPosition.y);

  ASSERT_TRUE(Press("mainMenuPanel/Setting_Panel"));
  EXPECT_FLOAT_EQ(PanelRect().scale.x, 0) << "hidden with the main panel";
  // Hidden by scale only. The panel object stays active, so a check on Active() cannot tell
  // whether the player sees the icons.
  EXPECT_TRUE(Active("_CrossPromoPannel"));
  ASSERT_TRUE(Press("settingPanel/Setting_Panel_Off"));
  EXPECT_FLOAT_EQ(PanelRect().scale.x, 1) << "back with the main panel";

  engine.LoadSceneNow("MainMenu");
  Frames(1);
  // The second load must neither add a controller nor replace the first: one object is found and
  // its address is unchanged. The interstitial is held to a count of one as well.
  EXPECT_EQ(engine.FindObjectsOfType<kavo::CrossPromoClientController>(true).size(), 1u);
  EXPECT_EQ(kavo::CrossPromoClientController::Instance(), icons);
  EXPECT_EQ(engine.FindObjectsOfType<kavo::CrossPromoInterstitial>(true).size(), 1u);
}

}  // namespace
}  // namespace rescue::testing

namespace rescue::testing {
namespace {

// The opening cut scene is none of the screens the house icons belong to: WATCH INTRO takes them
// off with the menu, and the menu the cut scene hands back to puts them up again.
TEST_F(MainMenuCrossPromoTest, TheIconsStayOffTheOpeningCutScene) {
  engine.LoadSceneNow("MainMenu");  // a fresh install: WATCH INTRO shows
  Frames(1);
  kavo::CrossPromoClientController* icons = kavo::CrossPromoClientController::Instance();
  ASSERT_NE(icons, nullptr);
  icons->CrossPromotionServerController__onCrossPromoIconLoaded({kavo::AppDetails{"https://example.com/a", "com.maker.a", nullptr}});
  Frames(1);
  // The icons must be up before the cut scene starts; otherwise finding none during it would prove
  // nothing.
  ASSERT_FLOAT_EQ(PanelRect().scale.x, 1);
  ASSERT_TRUE(Press("mainMenuPanel/PlayCutScene"));
  Frames(1);
  ASSERT_EQ(engine.activeSceneName(), "CutScene");
  // Frames are counted instead of checked one by one, so a failure is a single message that says
  // how long the icons were up.
  int framesShown = 0;
  // The scale is read before each frame is run, so the state the cut scene begins with is counted
  // too. The 1800-frame limit ends the loop if the scene never hands back, and the ASSERT on the
  // scene name then fails.
  for (int i = 0; i < 60 * 30 && engine.activeSceneName() == "CutScene"; ++i) {
    framesShown += PanelRect().scale.x != 0;
    Frames(1);
  }
  EXPECT_EQ(framesShown, 0) << "frames of the cut scene with the icons up";
  ASSERT_EQ(engine.activeSceneName(), "MainMenu");
  Frames(1);
  EXPECT_FLOAT_EQ(PanelRect().scale.x, 1) << "back on the main menu";
}

}  // namespace
}  // namespace rescue::testing
