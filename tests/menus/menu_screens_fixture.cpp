#include "tests/menus/menu_screens_fixture.h"

#include "ads/kavo_ads_manager.h"
#include "analytics/kavo_analytics_manager.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui_builder.h"
#include "game/constant.h"
#include "game/game_clips.h"
#include "menus/cross_promo_icons.h"
#include "menus/level_controller.h"
#include "menus/ui_controller.h"
#include "menus/vehicle_manager.h"
#include "package/kavo_logs_manager.h"
#include "sdks/analytics_journal.h"

namespace rescue::testing {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kMid{0.5f, 0.5f};
constexpr Vec2 kButton{120, 40};

GameObject& Panel(GameObject& parent, std::string name, bool active = false) {
  GameObject& panel = engine::UiPanel(parent, std::move(name), kMid, {}, {400, 300});
  panel.SetActive(active);
  return panel;
}

// The existing child of that name, or a new hidden panel.
GameObject& PanelOnce(GameObject& parent, const std::string& name) {
  if (GameObject* existing = parent.FindChild(name)) return *existing;
  return Panel(parent, name);
}

engine::Button& AddButton(GameObject& parent, std::string name, std::function<void()> call) {
  return engine::UiButton(parent, name, name, kMid, {}, kButton, std::move(call));
}

engine::Text& TextField(GameObject& parent, std::string name, std::string text = "") {
  return engine::UiText(parent, std::move(name), std::move(text), kMid, {}, {200, 40});
}

std::shared_ptr<engine::AudioClip> Clip(std::string name) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::move(name);
  clip->samples.assign(64, 0.0f);
  return clip;
}

engine::Ref<engine::AudioSource> Source(GameObject& parent, std::string name) {
  GameObject& object = parent.CreateChild(name);
  auto& source = object.AddComponent<engine::AudioSource>();
  source.clip = Clip(std::move(name));
  return source;
}

}  // namespace

std::shared_ptr<engine::Sprite> LockedFace() {
  static auto face = [] {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "levelLocked";
    return sprite;
  }();
  return face;
}

std::shared_ptr<engine::Sprite> UnlockedFace() {
  static auto face = [] {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "imgOn";
    return sprite;
  }();
  return face;
}

UI_Controller& AddMainMenu(GameObject& canvas) {
  auto& menu = canvas.AddComponent<UI_Controller>();
  menu.mainMenuPanel = &Panel(canvas, "mainMenuPanel", true);
  GameObject& main = *menu.mainMenuPanel;
  AddButton(main, "ModeSelection_Panel", [&menu] { menu.ModeSelection_Panel(); });
  AddButton(main, "PlayerBuy_Panel", [&menu] { menu.PlayerBuy_Panel(); });
  AddButton(main, "Setting_Panel", [&menu] { menu.Setting_Panel(); });
  AddButton(main, "Exit_Panel", [&menu] { menu.Exit_Panel(); });
  AddButton(main, "GoTorateUS", [&menu] { menu.GoTorateUS(); });
  AddButton(main, "moreAppsButtonAction", [&menu] { menu.moreAppsButtonAction(); });
  AddButton(main, "Show_One_Rewarded_Video", [&menu] { menu.Show_One_Rewarded_Video(); });
  menu.playerCash = &TextField(main, "playerCash");
  menu.totalRewardTxt = &TextField(main, "totalRewardTxt");

  menu.modeSelection_Panel = &Panel(canvas, "modeSelection_Panel");
  AddButton(*menu.modeSelection_Panel, "ModeSelection_0", [&menu] { menu.ModeSelection(0); });
  AddButton(*menu.modeSelection_Panel, "ModeSelection_1", [&menu] { menu.ModeSelection(1); });
  AddButton(*menu.modeSelection_Panel, "ModeSelection_Panel_Off", [&menu] { menu.ModeSelection_Panel_Off(); });
  menu.levelSelection_Panel = &PanelOnce(canvas, "levelSelection_Panel");
  menu.playerBuy_Panel = &Panel(canvas, "playerBuy_Panel");
  AddButton(*menu.playerBuy_Panel, "PlayerBuy_Panel_Off", [&menu] { menu.PlayerBuy_Panel_Off(); });
  menu.exit_Panel = &Panel(canvas, "exit_Panel");
  AddButton(*menu.exit_Panel, "Exit_Panel_Off", [&menu] { menu.Exit_Panel_Off(); });
  AddButton(*menu.exit_Panel, "GameQuit", [&menu] { menu.GameQuit(); });
  menu.settingPanel = &Panel(canvas, "settingPanel");
  AddButton(*menu.settingPanel, "Setting_Panel_Off", [&menu] { menu.Setting_Panel_Off(); });
  menu.ambulance_Selection = &PanelOnce(canvas, "ambulance_Selection");
  menu.helicopterSelection = &PanelOnce(canvas, "helicopterSelection");
  for (GameObject* screen : {menu.ambulance_Selection, menu.helicopterSelection})
    if (auto* vehicles = screen->GetComponent<VehicleManager>()) menu.vehicleManager.emplace_back(vehicles);
  menu.loading = &Panel(canvas, "loading", true);
  menu.awardedDialogue = &Panel(canvas, "awardedDialogue");
  menu.rewardedCash = &TextField(*menu.awardedDialogue, "rewardedCash");
  menu.coin_Adding_Sound = Source(canvas, "coin_Adding_Sound");
  return menu;
}

LevelController& AddLevelSelection(GameObject& canvas, int buttons0, int buttons1) {
  GameObject& panel = Panel(canvas, "levelSelection_Panel");
  auto& levels = panel.AddComponent<LevelController>();
  levels.playerCash = &TextField(panel, "playerCash");
  levels.Loading_img = &Panel(panel, "Loading_img");
  levels.watchVideoPanel = &Panel(panel, "watchVideoPanel");
  AddButton(*levels.watchVideoPanel, "UnlockOneLevelByRewardedVideo",
            [&levels] { levels.UnlockOneLevelByRewardedVideo(); });
  AddButton(*levels.watchVideoPanel, "DisableWatchVideoPanel", [&levels] { levels.DisableWatchVideoPanel(); });
  AddButton(panel, "EnableWatchVideoPanel", [&levels] { levels.EnableWatchVideoPanel(); });
  levels.imgOn = UnlockedFace();
  const auto grid = [&](std::string name, int count, std::vector<engine::Button*>& list) {
    GameObject& group = Panel(panel, std::move(name), true);
    for (int n = 1; n <= count; ++n) {
      engine::Button& button =
          AddButton(group, "LevelClicked_" + std::to_string(n), [&levels, n] { levels.LevelClicked(n); });
      button.interactable = false;
      button.gameObject().GetComponent<engine::Image>()->sprite = LockedFace();
      button.gameObject().FindChild("Text")->GetComponent<engine::Text>()->text = "";
      for (int s = 1; s <= 3; ++s)
        engine::UiPanel(button.gameObject(), "Star" + std::to_string(s), kMid, {}, {10, 10})
            .GetComponent<engine::Image>()
            ->SetEnabled(false);
      list.push_back(&button);
    }
    return &group;
  };
  levels.levelsGroup1 = grid("levelsGroup1", buttons0, levels.levelsList);
  levels.levelsGroup2 = grid("levelsGroup2", buttons1, levels.levelsList1);
  return levels;
}

VehicleManager& AddVehicleScreen(GameObject& canvas, const std::string& tag, const std::vector<int>& prices,
                                 GameObject* levelSelection) {
  GameObject& screen = Panel(canvas, tag == VehicleManager::kAmbulanceTag ? "ambulance_Selection" : "helicopterSelection", true);
  auto& vehicles = screen.AddComponent<VehicleManager>();
  vehicles.playerTag = tag;
  for (std::size_t i = 0; i < prices.size(); ++i)
    vehicles.players.push_back(&Panel(screen, "player" + std::to_string(i), true));
  vehicles.playersPrice = prices;
  vehicles.rightBTN = &AddButton(screen, "Right", [&vehicles] { vehicles.Right(); }).gameObject();
  vehicles.leftBTN = &AddButton(screen, "Left", [&vehicles] { vehicles.Left(); }).gameObject();
  vehicles.leftBTN->SetActive(false);
  vehicles.buyBTN = &AddButton(screen, "Buy_Character", [&vehicles] { vehicles.Buy_Character(); }).gameObject();
  vehicles.NextBtn = &AddButton(screen, "Next_Level", [&vehicles] { vehicles.Next_Level(); }).gameObject();
  AddButton(screen, "BackButton", [&vehicles] { vehicles.BackButton(); });
  AddButton(screen, "Show_One_Rewarded_Video", [&vehicles] { vehicles.Show_One_Rewarded_Video(); });
  for (int n = 1; n <= 3; ++n)
    AddButton(screen, "Set_Rewarded_Video_Num_" + std::to_string(n), [&vehicles, n] { vehicles.Set_Rewarded_Video_Num(n); });
  AddButton(screen, "Show_More_Rewarded_Video", [&vehicles] { vehicles.Show_More_Rewarded_Video(); });
  AddButton(screen, "FreeCash", [&vehicles] { vehicles.FreeCash(); });
  vehicles.loading = &Panel(screen, "loading", true);
  vehicles.awardedDialogue = &Panel(screen, "awardedDialogue");
  vehicles.watch_Confirmation_Simple = &Panel(screen, "watch_Confirmation_Simple");
  vehicles.inSufficient_Cash_Dialogue = &Panel(screen, "inSufficient_Cash_Dialogue");
  vehicles.levelSelection = levelSelection ? levelSelection : &Panel(screen, "levelSelection");
  vehicles.ambulanceMode = &Panel(screen, "ambulanceMode");
  vehicles.heliCopterMode = &Panel(screen, "heliCopterMode");
  vehicles.playerCash = &TextField(screen, "playerCash");
  vehicles.playerPrice = &TextField(screen, "playerPrice");
  vehicles.rewardedCash = &TextField(*vehicles.awardedDialogue, "rewardedCash");
  vehicles.button_Click = Source(screen, "button_Click");
  vehicles.coin_Adding_Sound = Source(screen, "coin_Adding_Sound");
  return vehicles;
}

// ---------------------------------------------------------------- MenuScreensTest

MenuScreensTest::MenuScreensTest() {
  engine::Application::ResetQuit();
  CrossPromoIcons::show = nullptr;
  CrossPromoIcons::hide = nullptr;
}

MenuScreensTest::~MenuScreensTest() {
  CrossPromoIcons::show = nullptr;
  CrossPromoIcons::hide = nullptr;
}

void MenuScreensTest::BuildMenu(std::function<void(GameObject& canvas)> fill, bool soundPlayer) {
  engine.RegisterScene("MainMenu", [fill, soundPlayer](engine::Scene& scene) {
    if (soundPlayer) AddSoundPlayer(scene.CreateObject("soundController"));
    GameObject& kavoRoot = scene.CreateObject("KavoRoot");
    kavoRoot.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
    kavoRoot.AddComponent<kavo::KavoAdsManager>()._AllEnabled = true;
    kavoRoot.AddComponent<kavo::KavoAnalyticsManager>();
    GameObject& canvas = engine::UiCanvas(scene, "MainMenu");
    canvas.tag = "Menu";
    fill(canvas);
  });
  engine.RegisterScene("Env", [](engine::Scene& scene) { scene.CreateObject("gameplay"); });
  engine.LoadSceneNow("MainMenu");
}

void MenuScreensTest::ReopenStore() {
  engine::Prefs::Bind(nullptr);
  store.reset();
  store = std::make_unique<engine::SettingsStore>(dataFolder / "settings.sqlite3");
  engine::Prefs::Bind(store.get());
}

void MenuScreensTest::WatchVideo() {
  kavo::KavoAdsManager* ads = kavo::KavoAdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  ads->ReportReward();
}

int MenuScreensTest::Events(std::string_view name) { return sdks::AnalyticsJournal::CountSinceMark(name); }

int MenuScreensTest::Clicks() { return Played(engine::AudioEvent::Kind::OneShot, "btnClickSound"); }

int MenuScreensTest::Played(engine::AudioEvent::Kind kind, const std::string& clip) {
  return engine::Audio::recorder()->Count(kind, clip);
}

int MenuScreensTest::InterstitialsAt(std::string_view placeholder) const {
  return LogCount("ShowInterstitial(): PlaceholderName " + std::string(placeholder) + " ");
}

int MenuScreensTest::RewardedAt(std::string_view placeholder) const {
  return LogCount("ShowRewardedVideo(): PlaceholderName " + std::string(placeholder) + " ");
}

GameObject* MenuScreensTest::At(std::string_view path) const { return engine.FindPath(path, true); }

bool MenuScreensTest::Active(std::string_view path) const {
  GameObject* object = At(path);
  EXPECT_NE(object, nullptr) << "no object " << path;
  return object && object->activeInHierarchy();
}

std::string MenuScreensTest::TextAt(std::string_view path) const {
  GameObject* object = At(path);
  auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
  EXPECT_NE(text, nullptr) << "no text on " << path;
  return text ? text->text : std::string();
}

void MenuScreensTest::Press(std::string_view path) {
  GameObject* object = engine.FindPath(path, false);
  ASSERT_NE(object, nullptr) << "no active " << path;
  auto* button = object->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr) << path << " is not a button";
  EXPECT_TRUE(button->Press()) << path << " did not react";
}

}  // namespace rescue::testing
