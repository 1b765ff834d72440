#include "tests/menus/menu_screens_fixture.h"

#include "ads/kavo_ads_manager.h"
#include "analytics/kavo_analytics_manager.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui_builder.h"
#include "game/game_clips.h"
#include "game/state/constant.h"
#include "menus/cross_promo_icons.h"
#include "menus/level_controller.h"
#include "menus/ui_controller.h"
#include "menus/vehicle_manager.h"
#include "scenes/main_menu_parts.h"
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

namespace {
// The faces the scene gave the buttons of the level selection built last.
std::shared_ptr<engine::Sprite> lockedFace, unlockedFace;
}  // namespace

std::shared_ptr<engine::Sprite> LockedFace() { return lockedFace; }

std::shared_ptr<engine::Sprite> UnlockedFace() { return unlockedFace; }

namespace {

// The parts of the menu canvas built so far, shared by the builders below as the scene shares
// them.
scenes::MainMenuParts& PartsOf(GameObject& canvas) {
  static scenes::MainMenuParts parts;
  if (parts.canvas != &canvas) {
    parts = {};
    parts.canvas = &canvas;
  }
  return parts;
}

// After the case's builders: the screens the main menu opens that the case did not build are
// plain panels of their names, and the menu knows the vehicle screens that were built.
void FinishMainMenu(GameObject& canvas) {
  scenes::MainMenuParts& parts = PartsOf(canvas);
  if (!parts.menu || &parts.menu->gameObject() != &canvas) return;
  UI_Controller& menu = *parts.menu;
  if (!menu.levelSelection_Panel) menu.levelSelection_Panel = &Panel(canvas, "levelSelection_Panel");
  if (!menu.ambulance_Selection) menu.ambulance_Selection = &PanelOnce(canvas, "ambulance_Selection");
  if (!menu.helicopterSelection) menu.helicopterSelection = &PanelOnce(canvas, "helicopterSelection");
  for (GameObject* screen : {menu.ambulance_Selection, menu.helicopterSelection})
    if (auto* vehicles = screen->GetComponent<VehicleManager>()) menu.vehicleManager.emplace_back(vehicles);
}

}  // namespace

UI_Controller& AddMainMenu(GameObject& canvas) {
  scenes::MainMenuParts& parts = PartsOf(canvas);
  EXPECT_EQ(parts.menu, nullptr) << "build the main menu first, as the scene does";
  UI_Controller& menu = canvas.AddComponent<UI_Controller>();
  parts.menu = &menu;
  menu.coin_Adding_Sound = Source(canvas, "coin_Adding_Sound");
  scenes::BuildMainMenuPanel(parts);
  scenes::BuildModeSelection(parts);
  scenes::BuildCharacterShop(parts);
  scenes::BuildSettings(parts);
  scenes::BuildExitConfirmation(parts);
  scenes::BuildAwardedDialogue(parts);
  scenes::BuildNotStoredDialogue(parts);
  scenes::BuildLoadingOverlay(parts);
  menu.ambulance_Selection = canvas.FindChild("ambulance_Selection");
  menu.helicopterSelection = canvas.FindChild("helicopterSelection");
  return menu;
}

LevelController& AddLevelSelection(GameObject& canvas) {
  scenes::MainMenuParts& parts = PartsOf(canvas);
  if (!parts.menu) {
    // No main menu: its controller, which the panel's back button calls, sits on an object that
    // never wakes, so nothing registers it.
    GameObject& asleep = canvas.CreateChild("noMainMenu");
    asleep.SetActive(false);
    parts.menu = &asleep.AddComponent<UI_Controller>();
  }
  scenes::BuildLevelSelection(parts);
  LevelController& levels = *parts.levelSelection->GetComponent<LevelController>();
  lockedFace = levels.levelsList.front()->gameObject().GetComponent<engine::Image>()->sprite;
  unlockedFace = levels.imgOn;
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
    FinishMainMenu(canvas);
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
