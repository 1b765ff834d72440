/*
 * Puts together a main-menu scene for tests out of the scene's own builders. BuildMenu registers
 * the scene and loads it. During loading the case's fill callback calls AddMainMenu,
 * AddVehicleScreen or AddLevelSelection on the canvas, and FinishMainMenu then supplies what the
 * case left out. These steps share one static MainMenuParts record tied to the canvas, so order
 * matters: main menu first, vehicle screens next, level selection last. The MenuScreensTest
 * methods then press buttons and read back objects, recorded audio and log lines.
 */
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

GameObject& Panel(GameObject& parent, std::string name, bool active = false) {
  GameObject& panel = engine::UiPanel(parent, std::move(name), kMid, {}, {400, 300});
  panel.SetActive(active);
  return panel;
}

// The existing child of that name, or a new hidden panel.
GameObject& PanelOnce(GameObject& parent, const std::string& name) {
  // Reuse keeps a vehicle screen the case built from being doubled by an empty panel of the same
  // name.
  if (GameObject* existing = parent.FindChild(name)) return *existing;
  return Panel(parent, name);
}

std::shared_ptr<engine::AudioClip> Clip(std::string name) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::move(name);
  // Silence, but not an empty clip; Played tells clips apart by their name.
  clip->samples.assign(64, 0.0f);
  return clip;
}

engine::Ref<engine::AudioSource> Source(GameObject& parent, std::string name) {
  GameObject& object = parent.CreateChild(name);
  auto& source = object.AddComponent<engine::AudioSource>();
  // The name is moved from here, so CreateChild has to use it first.
  source.clip = Clip(std::move(name));
  return source;
}

}  // namespace

namespace {
// The faces the scene gave the buttons of the level selection built last.
std::shared_ptr<engine::Sprite> lockedFace, unlockedFace;
}  // namespace

// Null until AddLevelSelection has run; each later call to it replaces both faces.
std::shared_ptr<engine::Sprite> LockedFace() { return lockedFace; }

std::shared_ptr<engine::Sprite> UnlockedFace() { return unlockedFace; }

namespace {

// The parts of the menu canvas built so far, shared by the builders below as the scene shares
// them.
scenes::MainMenuParts& PartsOf(GameObject& canvas) {
  // The record outlives a single case, so it is emptied when a different canvas asks for it.
  // Otherwise the builders would take pointers into the previous scene for screens already built.
  static scenes::MainMenuParts parts;
  if (parts.canvas != &canvas) {
    parts = {};
    parts.canvas = &canvas;
  }
  return parts;
}

// The main-menu controller the parts are built around: the case's main menu, or, without one,
// a controller on an object that never wakes, so nothing registers it (the screens' buttons that
// call it reach a controller nobody else sees).
UI_Controller& MenuOf(scenes::MainMenuParts& parts) {
  if (!parts.menu) {
    GameObject& asleep = parts.canvas->CreateChild("noMainMenu");
    // Switched off before the controller is added, which is what keeps the controller from waking.
    asleep.SetActive(false);
    parts.menu = &asleep.AddComponent<UI_Controller>();
  }
  return *parts.menu;
}

// AddMainMenu puts its controller on the canvas itself, MenuOf on a child object, so comparing the
// objects tells the two apart.
bool HasMainMenu(const scenes::MainMenuParts& parts) {
  return parts.menu && &parts.menu->gameObject() == parts.canvas;
}

// After the case's builders: a vehicle screen gets the objects the scene shares with it (built
// by the scene's own builders when the case did not build them), the screens the main menu opens
// that the case did not build are plain panels of their names, and the menu knows the vehicle
// screens that were built.
void FinishMainMenu(GameObject& canvas) {
  scenes::MainMenuParts& parts = PartsOf(canvas);
  std::vector<VehicleManager*> screens;
  for (const char* name : {"ambulance_Selection", "helicopterSelection"})
    if (GameObject* screen = canvas.FindChild(name))
      if (auto* vehicles = screen->GetComponent<VehicleManager>()) screens.push_back(vehicles);
  if (!screens.empty()) {
    UI_Controller& menu = MenuOf(parts);
    // Each shared part is built only when missing, and before the sharing loop below, which hands
    // these parts to the vehicle screens.
    if (!parts.levelSelection) scenes::BuildLevelSelection(parts);
    if (!menu.awardedDialogue) scenes::BuildAwardedDialogue(parts);
    if (!menu.loading) scenes::BuildLoadingOverlay(parts);
    for (VehicleManager* vehicles : screens) scenes::ShareWithVehicleScreens(parts, *vehicles);
  }
  // A controller made by MenuOf stops here: it gets neither the plain panels nor the list of
  // vehicle screens.
  if (!HasMainMenu(parts)) return;
  UI_Controller& menu = *parts.menu;
  if (!menu.levelSelection_Panel) menu.levelSelection_Panel = &Panel(canvas, "levelSelection_Panel");
  if (!menu.ambulance_Selection) menu.ambulance_Selection = &PanelOnce(canvas, "ambulance_Selection");
  if (!menu.helicopterSelection) menu.helicopterSelection = &PanelOnce(canvas, "helicopterSelection");
  // With both screens built, the ambulance one comes first, following the name list above.
  for (VehicleManager* vehicles : screens) menu.vehicleManager.emplace_back(vehicles);
}

}  // namespace

UI_Controller& AddMainMenu(GameObject& canvas, bool vehicleScreens) {
  scenes::MainMenuParts& parts = PartsOf(canvas);
  // A menu already recorded means another builder ran first and its screens are wired to a
  // different controller.
  EXPECT_EQ(parts.menu, nullptr) << "build the main menu first, as the scene does";
  UI_Controller& menu = canvas.AddComponent<UI_Controller>();
  // The builders below receive only the record, so the controller must be in it before the first
  // of them runs.
  parts.menu = &menu;
  menu.coin_Adding_Sound = Source(canvas, "coin_Adding_Sound");
  scenes::BuildMainMenuPanel(parts);
  scenes::BuildModeSelection(parts);
  if (vehicleScreens) {
    scenes::BuildVehicleScreen(parts, 0);
    scenes::BuildVehicleScreen(parts, 1);
  }
  scenes::BuildCharacterShop(parts);
  scenes::BuildSettings(parts);
  scenes::BuildExitConfirmation(parts);
  scenes::BuildAwardedDialogue(parts);
  scenes::BuildNotStoredDialogue(parts);
  scenes::BuildLoadingOverlay(parts);
  return menu;
}

LevelController& AddLevelSelection(GameObject& canvas) {
  scenes::MainMenuParts& parts = PartsOf(canvas);
  // Called for its side effect: it puts a controller in the record before the panel is built
  // around it.
  MenuOf(parts);
  scenes::BuildLevelSelection(parts);
  LevelController& levels = *parts.levelSelection->GetComponent<LevelController>();
  // Taken straight after building, while the first button still has the face the scene gave it.
  // The list must hold at least one button.
  lockedFace = levels.levelsList.front()->gameObject().GetComponent<engine::Image>()->sprite;
  unlockedFace = levels.imgOn;
  return levels;
}

VehicleManager& AddVehicleScreen(GameObject& canvas, const std::string& tag) {
  scenes::MainMenuParts& parts = PartsOf(canvas);
  EXPECT_EQ(parts.levelSelection, nullptr) << "build the vehicle screens before the level selection, as the scene does";
  MenuOf(parts);
  // Index 0 is the ambulance screen; a tag other than kAmbulanceTag gives index 1.
  VehicleManager& vehicles = scenes::BuildVehicleScreen(parts, tag == VehicleManager::kAmbulanceTag ? 0 : 1);
  vehicles.gameObject().SetActive(true);
  return vehicles;
}

// ---------------------------------------------------------------- MenuScreensTest

MenuScreensTest::MenuScreensTest() {
  // The quit state and the promo hooks are static, so what an earlier case left in them would
  // carry over into this one.
  engine::Application::ResetQuit();
  CrossPromoIcons::show = nullptr;
  CrossPromoIcons::hide = nullptr;
}

MenuScreensTest::~MenuScreensTest() {
  // Cleared on the way out as well, because a hook set by a case may refer to objects that end
  // with it.
  CrossPromoIcons::show = nullptr;
  CrossPromoIcons::hide = nullptr;
}

void MenuScreensTest::BuildMenu(std::function<void(GameObject& canvas)> fill, bool soundPlayer) {
  // The builder keeps its own copies of fill and soundPlayer because a reload runs it again after
  // BuildMenu has returned. Whatever fill captures by reference must live as long as reloads can
  // happen.
  engine.RegisterScene("MainMenu", [fill, soundPlayer](engine::Scene& scene) {
    if (soundPlayer) AddSoundPlayer(scene.CreateObject("soundController"));
    GameObject& kavoRoot = scene.CreateObject("KavoRoot");
    // InterstitialsAt and RewardedAt count log lines, so they depend on this gate being open.
    kavoRoot.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
    kavoRoot.AddComponent<kavo::KavoAdsManager>()._AllEnabled = true;
    kavoRoot.AddComponent<kavo::KavoAnalyticsManager>();
    GameObject& canvas = engine::UiCanvas(scene, "MainMenu");
    canvas.tag = "Menu";
    fill(canvas);
    // Must follow fill, since it decides what to add from what the case has built.
    FinishMainMenu(canvas);
  });
  // A nearly empty scene, enough for a case that leaves the menu to have something to load.
  engine.RegisterScene("Env", [](engine::Scene& scene) { scene.CreateObject("gameplay"); });
  engine.LoadSceneNow("MainMenu");
}

void MenuScreensTest::ReopenStore() {
  // Prefs lets go of the store before it is destroyed. The explicit reset then closes the old
  // store before the new one opens the same file; assigning alone would construct the new one
  // first.
  engine::Prefs::Bind(nullptr);
  store.reset();
  store = std::make_unique<engine::SettingsStore>(dataFolder / "settings.sqlite3");
  engine::Prefs::Bind(store.get());
}

void MenuScreensTest::WatchVideo() {
  kavo::KavoAdsManager* ads = kavo::KavoAdsManager::Instance();
  // Needs a built menu, whose root object carries the ads manager. A failed ASSERT leaves this
  // helper only, and the case itself runs on.
  ASSERT_NE(ads, nullptr);
  ads->ReportReward();
}

int MenuScreensTest::Events(std::string_view name) { return sdks::AnalyticsJournal::CountSinceMark(name); }

int MenuScreensTest::Clicks() { return Played(engine::AudioEvent::Kind::OneShot, "btnClickSound"); }

int MenuScreensTest::Played(engine::AudioEvent::Kind kind, const std::string& clip) {
  return engine::Audio::recorder()->Count(kind, clip);
}

int MenuScreensTest::InterstitialsAt(std::string_view placeholder) const {
  // The space after the placeholder ends the name, so counting "shop" does not pick up "shop2".
  return LogCount("ShowInterstitial(): PlaceholderName " + std::string(placeholder) + " ");
}

int MenuScreensTest::RewardedAt(std::string_view placeholder) const {
  return LogCount("ShowRewardedVideo(): PlaceholderName " + std::string(placeholder) + " ");
}

GameObject* MenuScreensTest::At(std::string_view path) const { return engine.FindPath(path, true); }

bool MenuScreensTest::Active(std::string_view path) const {
  GameObject* object = At(path);
  // A missing object fails the test and does not merely read as inactive, so a mistyped path
  // cannot satisfy an EXPECT_FALSE.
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
  // The lookup here passes false, where At passes true: a button that is hidden counts as not
  // found, as a player could not press it.
  GameObject* object = engine.FindPath(path, false);
  ASSERT_NE(object, nullptr) << "no active " << path;
  auto* button = object->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr) << path << " is not a button";
  EXPECT_TRUE(button->Press()) << path << " did not react";
}

}  // namespace rescue::testing
