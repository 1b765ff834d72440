/*
 * Drives the main menu controller in a built menu scene and checks what can be seen from outside:
 * active panels, texts, the stored balance, sounds, log lines, analytics events, ad placements and
 * opened links. Most tests open the menu, call the method behind a button and compare with counts
 * or marks taken just before. Tables of cases cover the panel switches, the modes and the store
 * links. Delayed steps advance only as the test runs frames or seconds, and a video's reward
 * arrives when the test reports it as watched. The last tests cover a reload, a second controller
 * and a controller without scene objects.
 */
#include "menus/ui_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/plinth_ads_manager.h"
#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "menus/cross_promo_icons.h"
#include "menus/store_links.h"
#include "menus/vehicle_manager.h"
#include "sdks/analytics_journal.h"
#include "wallet/cash_bundles_manager.h"
#include "tests/menus/menu_screens_fixture.h"

namespace rescue::testing {
namespace {

using engine::AudioEvent;
using engine::Prefs;

class MainMenuTest : public MenuScreensTest {
 protected:
  // Values the menu reads on its first frame, such as the balance, must be stored before this
  // call, because that frame runs here.
  void Open(bool soundPlayer = true) {
    BuildMenu(
        [&](engine::GameObject& canvas) {
          menu = &AddMainMenu(canvas, /*vehicleScreens=*/true);
        },
        soundPlayer);
    // The hooks are set before the first frame runs, because that frame already sends "show
    // MainMenu". They capture this fixture, so they record into the list of the test that opened
    // the menu last.
    CrossPromoIcons::show = [this](std::string_view screen) { iconEvents.push_back("show " + std::string(screen)); };
    CrossPromoIcons::hide = [this] { iconEvents.push_back("hide"); };
    Frames(1);
  }
  bool Shown(engine::GameObject* object) const { return object->activeSelf(); }

  UI_Controller* menu = nullptr;
  std::vector<std::string> iconEvents;
};

TEST_F(MainMenuTest, TheFirstFrameShowsTheBalanceStartsTheMenuMusicAndRunsAtNormalSpeed) {
  Prefs::SetInt(keys::kTotalStars, 1234);
  // A nearly stopped clock stands for one left behind by another screen; the menu's first frame
  // has to set it back to 1.
  engine::Time::SetTimeScale(0.0001f);
  Open();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(menu->playerCash->text, "1234");
  EXPECT_EQ(menu->totalRewardTxt->text, "1234");
  EXPECT_EQ(Played(AudioEvent::Kind::Play, "menuMusic"), 1);
  EXPECT_EQ(iconEvents, std::vector<std::string>{"show MainMenu"});
  ASSERT_EQ(menu->vehicleManager.size(), 2u);

  // Every later frame too, whatever set the clock.
  engine::Time::SetTimeScale(0.01f);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// One button press and what it must leave behind. Paths in `shown` and `hidden` are the only
// panels checked, so an empty list makes no claim about the others.
struct PanelCase {
  const char* name;
  std::function<void(UI_Controller&)> before;  // puts the menu where the case starts
  std::function<void(UI_Controller&)> press;
  std::vector<std::string> shown;
  std::vector<std::string> hidden;
  int clicks;
  const char* interstitial;  // placeholder asked for, or null
  const char* event;         // analytics event logged, or null
  const char* icons;         // "show MainMenu", "hide" or null
};

class PanelSwitchTest : public MainMenuTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelSwitchTest, EachButtonSwitchesItsPanelsWithTheClick) {
  const PanelCase& c = GetParam();
  Open();
  if (c.before) c.before(*menu);
  // Whatever `before` caused is cut off here: the icon list is emptied, the log and the journal
  // are marked and the click count is taken as a base. The expectations below therefore cover
  // `press` alone.
  iconEvents.clear();
  log->Mark();
  sdks::AnalyticsJournal::Mark();
  const int clicks = Clicks();
  c.press(*menu);
  for (const std::string& path : c.shown) EXPECT_TRUE(Active(path)) << path;
  for (const std::string& path : c.hidden) EXPECT_FALSE(Active(path)) << path;
  EXPECT_EQ(Clicks() - clicks, c.clicks);
  if (c.interstitial) {
    EXPECT_EQ(InterstitialsAt(c.interstitial), 1);
  } else {
    EXPECT_FALSE(LogHas("ShowInterstitial()"));
  }
  // A null event is simply not checked, whereas a null interstitial or null icons demand that none
  // was asked for or sent.
  if (c.event) {
    EXPECT_EQ(Events(c.event), 1);
  }
  if (c.icons) {
    EXPECT_EQ(iconEvents, std::vector<std::string>{c.icons});
  } else {
    EXPECT_TRUE(iconEvents.empty());
  }
}

// Named functions, because the same step is the press of one case and the starting point of
// another: OpenModes is pressed in "Play" and prepares "ModesBack" and "Shop".
void OpenModes(UI_Controller& m) { m.ModeSelection_Panel(); }
void OpenShop(UI_Controller& m) { m.PlayerBuy_Panel(); }
void OpenSettings(UI_Controller& m) { m.Setting_Panel(); }
void OpenExit(UI_Controller& m) { m.Exit_Panel(); }

// "Shop" starts from the mode panel, so it also proves that opening the shop closes that panel.
// "Weapon" differs from the ways back: it closes the shop with one click and sends no icon event,
// while "ShopBack" clicks twice and shows the icons again. The names become test names, so they
// must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelSwitchTest,
    ::testing::Values(
        PanelCase{"Play", nullptr, OpenModes, {"modeSelection_Panel"}, {"mainMenuPanel", "playerBuy_Panel"}, 2,
                  "MainMenuPlay", "play-btn-click", "hide"},
        PanelCase{"ModesBack", OpenModes, [](UI_Controller& m) { m.ModeSelection_Panel_Off(); }, {"mainMenuPanel"},
                  {"modeSelection_Panel"}, 2, nullptr, nullptr, "show MainMenu"},
        PanelCase{"Shop", OpenModes, OpenShop, {"playerBuy_Panel"}, {"mainMenuPanel", "modeSelection_Panel"}, 2,
                  nullptr, nullptr, "hide"},
        PanelCase{"ShopBack", OpenShop, [](UI_Controller& m) { m.PlayerBuy_Panel_Off(); }, {"mainMenuPanel"},
                  {"playerBuy_Panel"}, 2, nullptr, nullptr, "show MainMenu"},
        PanelCase{"Weapon", OpenShop, [](UI_Controller& m) { m.ClickedWeapon(2); }, {}, {"playerBuy_Panel"}, 1,
                  nullptr, nullptr, nullptr},
        PanelCase{"Settings", nullptr, OpenSettings, {"settingPanel"}, {"mainMenuPanel"}, 2, "SettingsBtn",
                  "settings-btn-click", "hide"},
        PanelCase{"SettingsBack", OpenSettings, [](UI_Controller& m) { m.Setting_Panel_Off(); }, {"mainMenuPanel"},
                  {"settingPanel"}, 2, nullptr, nullptr, "show MainMenu"},
        PanelCase{"Exit", nullptr, OpenExit, {"exit_Panel"}, {"mainMenuPanel"}, 2, nullptr, "exit-btn-click", "hide"},
        PanelCase{"ExitBack", OpenExit, [](UI_Controller& m) { m.Exit_Panel_Off(); }, {"mainMenuPanel"},
                  {"exit_Panel"}, 2, nullptr, nullptr, "show MainMenu"},
        PanelCase{"LevelSelection", nullptr, [](UI_Controller& m) { m.LevelSelection_Panel(); },
                  {"levelSelection_Panel"}, {}, 1, nullptr, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct ModeCase {
  int no;
  const char* screenShown;  // or null
  const char* event;
};

class ModeSelectionTest : public MainMenuTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeSelectionTest, AModeButtonStoresTheModeAndShowsItsVehicleScreen) {
  const ModeCase& c = GetParam();
  // No case uses 7, so a matching mode afterwards can only have come from the press.
  Constant::SelectedMode = 7;
  Open();
  menu->ModeSelection_Panel();
  // Taken after the mode panel has opened, so the clicks of opening it are not counted and the
  // mode button must add exactly one.
  const int clicks = Clicks();
  log->Mark();
  menu->ModeSelection(c.no);
  EXPECT_EQ(Constant::SelectedMode, c.no);
  EXPECT_EQ(Events(c.event), 1);
  EXPECT_EQ(InterstitialsAt("Location1"), 1);
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(Active("ambulance_Selection"), c.screenShown == std::string("ambulance_Selection"));
  EXPECT_EQ(Active("helicopterSelection"), c.screenShown == std::string("helicopterSelection"));
  EXPECT_TRUE(Active("modeSelection_Panel")) << "the mode panel stays behind the vehicle screen";
}

// Mode 2 expects no vehicle screen: the empty string equals neither panel name, so both screens
// must stay hidden while the event, the interstitial and the click still come.
INSTANTIATE_TEST_SUITE_P(Modes, ModeSelectionTest,
                         ::testing::Values(ModeCase{0, "ambulance_Selection", "gamemode-0-selected"},
                                           ModeCase{1, "helicopterSelection", "gamemode-1-selected"},
                                           ModeCase{2, "", "gamemode-2-selected"}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.no); });

TEST_F(MainMenuTest, LevelSelectionBackShowsTheVehicleScreenOfTheSelectedMode) {
  for (const int mode : {0, 1}) {
    // The menu is built anew for each mode; otherwise the ambulance screen shown in the first pass
    // would still be up in the second.
    Open();
    // Set after the first frame, so the way back has to read the mode when it is pressed and not
    // keep one from the start.
    Constant::SelectedMode = mode;
    menu->LevelSelection_Panel();
    menu->LevelSelection_Panel_Off();
    EXPECT_FALSE(Active("levelSelection_Panel"));
    EXPECT_EQ(Active("ambulance_Selection"), mode == 0) << "mode " << mode;
    EXPECT_EQ(Active("helicopterSelection"), mode == 1) << "mode " << mode;
  }
}

TEST_F(MainMenuTest, TheRewardedVideoPaysOnceShowsTheAwardAndCountsTheCashUp) {
  Prefs::SetInt(keys::kTotalStars, 250);
  Open();
  menu->Show_One_Rewarded_Video();
  EXPECT_EQ(RewardedAt("MainMenuRewarded"), 1);
  // Twenty frames without a watched video show that asking for one pays nothing.
  Frames(20);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 250);
  EXPECT_FALSE(Shown(menu->awardedDialogue));

  // The size of the whole journal is compared, so an event of any name would be noticed.
  const auto eventsBefore = sdks::AnalyticsJournal::Forwarded().size();
  WatchVideo();
  // Each payout is 100, so a second one would leave 450 instead of 350.
  WatchVideo();  // the same reward reported twice
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 350);
  EXPECT_TRUE(Shown(menu->awardedDialogue));
  EXPECT_EQ(menu->rewardedCash->text, "100 Cash");
  EXPECT_EQ(sdks::AnalyticsJournal::Forwarded().size(), eventsBefore) << "no event for this video";
  // The two waits bracket the closing of the dialogue: still open 2.45 s after the reward, gone at
  // 2.55 s.
  RunSeconds(2.45);
  EXPECT_TRUE(Shown(menu->awardedDialogue));
  RunSeconds(0.1);
  EXPECT_FALSE(Shown(menu->awardedDialogue));

  // The cash text waits 2.7 s, then counts 5 a frame up to the new balance.
  RunSeconds(0.1);
  // About 2.65 s have passed since the reward, just short of the pause, so the text still holds
  // the old balance.
  EXPECT_EQ(menu->playerCash->text, "250");
  std::vector<std::string> shown;
  // Only frames that change the text are recorded, so the rest of the pause does not count. From
  // 250 to 350 in steps of 5 gives 20 texts, 255 to 350, with one coin sound each. The limit of 40
  // frames ends the loop if the count stalls.
  for (int frame = 0; frame < 40 && menu->playerCash->text != "350"; ++frame) {
    const std::string before = menu->playerCash->text;
    Frames(1);
    if (menu->playerCash->text != before) shown.push_back(menu->playerCash->text);
  }
  ASSERT_EQ(shown.size(), 20u);
  EXPECT_EQ(shown.front(), "255");
  EXPECT_EQ(shown.back(), "350");
  EXPECT_EQ(Played(AudioEvent::Kind::Play, "coin_Adding_Sound"), 20);
  // More frames after the end show that the count stops at the balance and does not step past it.
  Frames(3);
  EXPECT_EQ(menu->playerCash->text, "350");
}

TEST_F(MainMenuTest, MoreCashOpensOnlyThePanelOfTheWalletCanvas) {
  Open();
  engine::GameObject* panel = nullptr;
  engine::GameObject& walletObject = engine.Instantiate("cashBundlesManager", [&](engine::GameObject& o) {
    auto& wallet = o.AddComponent<cashBundlesManager>();
    engine::GameObject& canvas = o.CreateChild("canvasGameobject");
    // Canvas and panel both start inactive. activeSelf reads an object's own flag, so the panel
    // can be seen to switch on although its canvas stays off.
    canvas.SetActive(false);
    panel = &canvas.CreateChild("moreCashPanel");
    panel->SetActive(false);
    wallet.canvasGameobject = &canvas;
  });
  menu->Open_More_Cash_Dialogue();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(walletObject.FindChild("canvasGameobject")->activeSelf()) << "the canvas is left as it was";
}

// The scene that Open builds holds neither object, so each button finds nothing, logs that and
// returns.
TEST_F(MainMenuTest, WithoutAWalletOrADirectAdTheirButtonsOnlyWarn) {
  Open();
  menu->Open_More_Cash_Dialogue();
  menu->RewardOnAdWatchButton2_Test();
  EXPECT_TRUE(LogHas("UI_Controller: no wallet canvas with a more-cash panel; skipped"));
  EXPECT_TRUE(LogHas("UI_Controller: no direct rewarded-ad component; skipped"));
}

TEST_F(MainMenuTest, TheSecondRewardButtonShowsTheDirectVideoWhoseEndPaysTheMenusReward) {
  Prefs::SetInt(keys::kTotalStars, 40);
  Open();
  kavo::PlinthAdsManager* direct = nullptr;
  // Created after the menu's first frame, so the button has to find it when pressed.
  engine.Instantiate("PlinthAdsManager",
                     [&](engine::GameObject& o) { direct = &o.AddComponent<kavo::PlinthAdsManager>(); });
  menu->RewardOnAdWatchButton2_Test();
  EXPECT_TRUE(LogHas("Showing Ad"));
  // The press must have left its callback here; without one the results reported below would prove
  // nothing, so the test stops.
  ASSERT_TRUE(direct->reward);
  // A skipped video pays nothing but must leave the callback in place, because the finished one
  // after it still pays: 40 + 100 = 140.
  direct->HandleShowResult(sdks::plinth::ShowResult::Skipped);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 40);
  direct->HandleShowResult(sdks::plinth::ShowResult::Finished);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 140);
  EXPECT_EQ(menu->totalRewardTxt->text, "140");
  // The advertisement state is static and outlives this test, so it is cleared for the next one.
  sdks::plinth::Advertisement::Reset();
}

TEST_F(MainMenuTest, ARewardThatArrivesAfterTheMenuIsGonePaysNothing) {
  Prefs::SetInt(keys::kTotalStars, 0);
  Open();
  menu->Show_One_Rewarded_Video();
  engine.LoadScene("Env");
  // These frames let the scene change take place, so the video below is reported when the menu no
  // longer exists.
  Frames(2);
  WatchVideo();
  // The ads manager drops a callback whose scene is gone; the menu's own guard would catch it too.
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 0);
}

TEST_F(MainMenuTest, TheDirectRewardAddsTheRewardedCoins) {
  Prefs::SetInt(keys::kTotalStars, 900);
  Open();
  // Pays without any video. No frame runs before the checks, so the balance and the total text
  // must both change within the call: 900 + 100 = 1000.
  menu->reward();
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 1000);
  EXPECT_EQ(menu->totalRewardTxt->text, "1000");
}

// `links` is a function so that the identifiers are read while the case runs and not when the
// table of cases is built.
struct LinkCase {
  const char* name;
  engine::Platform platform;
  std::function<std::vector<std::string>()> links;  // rate us, then more games
};

class StoreLinkTest : public MainMenuTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(StoreLinkTest, RateUsAndMoreGamesOpenThePlatformsPagesAndAlwaysLogTheirEvents) {
  const LinkCase& c = GetParam();
  Open();
  // Platform and identifier are set after the menu has opened, so the buttons must read them at
  // the press.
  engine::Application::SetPlatform(c.platform);
  // What the running app reports; it differs from the build's own identifier on purpose.
  engine::Application::SetIdentifier("org.example.running app&x=1");
  menu->GoTorateUS();
  menu->moreAppsButtonAction();
  // The whole list is compared, so the order counts and a third opened link would fail the test.
  EXPECT_EQ(engine::Application::openedLinks(), c.links());
  EXPECT_EQ(Events("rateus-btn-click"), 1);
  EXPECT_EQ(Events("moregames-btn-click"), 1);
  EXPECT_TRUE(LogHas("MoreApps"));
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, StoreLinkTest,
    ::testing::Values(
        LinkCase{"Linux", engine::Platform::Linux,
                 [] {
                   return std::vector<std::string>{
                       "https://play.google.com/store/apps/details?id=" + std::string(store::ApplicationId()),
                       "https://play.google.com/store/apps/dev?id=" + std::string(store::DeveloperId())};
                 }},
        LinkCase{"Android", engine::Platform::Android,
                 [] {
                   return std::vector<std::string>{
                       "https://play.google.com/store/apps/details?id=" + std::string(store::ApplicationId()),
                       "https://play.google.com/store/apps/dev?id=" + std::string(store::DeveloperId())};
                 }},
        LinkCase{"WebPlayer", engine::Platform::WebPlayer,
                 [] {
                   // The web player uses the running app's identifier, encoded: the space becomes
                   // %20, & becomes %26 and = becomes %3D. Left as they are, "&x=1" would be read
                   // as a second parameter of the address.
                   return std::vector<std::string>{
                       "https://play.google.com/store/apps/details?id=org.example.running%20app%26x%3D1",
                       "https://play.google.com/store/apps/developer?id=" + store::UrlEncode(store::DeveloperName())};
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, QuitAsksTheApplicationToEnd) {
  Open();
  menu->Exit_Panel();
  // Pressed through its object in the open exit panel and not by calling a method, so the button's
  // wiring is tested too.
  Press("exit_Panel/GameQuit");
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainMenuTest, WithoutASoundPlayerTheMenuWorksSilently) {
  Open(false);
  menu->ModeSelection_Panel();
  menu->ModeSelection(0);
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(Played(AudioEvent::Kind::Play, "menuMusic"), 0);
  EXPECT_TRUE(Active("ambulance_Selection"));
}

TEST_F(MainMenuTest, AReloadedMenuRegistersItsNewControllers) {
  Open();
  // A reference that can tell when its target is gone; the raw `menu` pointer must not be used
  // after the reload.
  const engine::Ref<UI_Controller> first(menu);
  engine.LoadScene("MainMenu");
  Frames(2);
  EXPECT_FALSE(first.Alive());
  UI_Controller* fresh = engine.FindObjectOfType<UI_Controller>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(UI_Controller::instance.Get(), fresh);
  // The recorder is not cleared between the two menus, so the count holds one start from each.
  EXPECT_EQ(Played(AudioEvent::Kind::Play, "menuMusic"), 2) << "the new menu started its music";
}

TEST_F(MainMenuTest, ASecondControllerRemovesItsOwnObject) {
  Open();
  engine.Instantiate("secondMenu", [](engine::GameObject& o) { o.AddComponent<UI_Controller>(); });
  // The second controller needs this frame to start, notice the registered one and have its object
  // removed.
  Frames(1);
  EXPECT_EQ(UI_Controller::instance.Get(), menu);
  EXPECT_EQ(engine.Find("secondMenu"), nullptr);
}

TEST_F(MainMenuTest, WithoutItsSceneObjectsEveryStepWarnsAndGoesOn) {
  BuildMenu([](engine::GameObject& canvas) { canvas.CreateChild("bare").AddComponent<UI_Controller>(); });
  Frames(1);
  UI_Controller* bare = UI_Controller::instance.Get();
  ASSERT_NE(bare, nullptr);
  // These methods share one signature without arguments, so a single loop can call them through
  // member pointers; ModeSelection takes a mode and is called separately.
  for (auto op : {&UI_Controller::MainMenuPanel, &UI_Controller::MainMenuPanel_Off, &UI_Controller::ModeSelection_Panel,
                  &UI_Controller::ModeSelection_Panel_Off, &UI_Controller::LevelSelection_Panel,
                  &UI_Controller::LevelSelection_Panel_Off, &UI_Controller::PlayerBuy_Panel,
                  &UI_Controller::PlayerBuy_Panel_Off, &UI_Controller::Setting_Panel, &UI_Controller::Setting_Panel_Off,
                  &UI_Controller::Exit_Panel, &UI_Controller::Exit_Panel_Off, &UI_Controller::Show_One_Rewarded_Video,
                  &UI_Controller::Disbale_Awarded_Dialogue, &UI_Controller::Open_More_Cash_Dialogue,
                  &UI_Controller::RewardOnAdWatchButton2_Test, &UI_Controller::reward})
    (bare->*op)();
  bare->ModeSelection(0);
  bare->ModeSelection(1);
  WatchVideo();
  // Four seconds outlast both the dialogue's 2.5 s and the 2.7 s pause before the count-up, so
  // those delayed steps also run without a dialogue or a text.
  RunSeconds(4);
  EXPECT_TRUE(LogHas("UI_Controller: mainMenuPanel is not set; skipped"));
  EXPECT_TRUE(LogHas("UI_Controller: awardedDialogue is not set; skipped"));
  // The balance starts at 0 and grows twice by 100: once from the direct reward() call in the loop
  // and once from the video asked for there. Missing scene objects must not stop a payout.
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 200);
}

}  // namespace
}  // namespace rescue::testing
