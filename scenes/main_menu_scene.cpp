#include "scenes/main_menu_scene.h"

#include "ads/plinth_ads_manager.h"
#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "engine/ui/ui_builder.h"
#include "game/game_clips.h"
#include "game/state/shared_names.h"
#include "menus/ui_controller.h"
#include "menus/vehicle_manager.h"
#include "scenes/back_key.h"
#include "scenes/cross_promotion_objects.h"
#include "scenes/main_menu_parts.h"
#include "scenes/persistent_objects.h"
#include "scenes/wallet_objects.h"

namespace rescue::scenes {

namespace {

// The engine vendor's network knows the game by this number (not a secret: it ships in every
// copy of the game).
constexpr const char* kPlinthGameId = "3498114";

// The view behind the menus. It carries the tag the vehicle screens' back removes before the
// menu reloads.
void Backdrop(engine::Scene& scene) {
  engine::GameObject& menu = scene.CreateObject("Menu");
  menu.tag = std::string(names::kTagMenu);
  menu.AddComponent<engine::Camera>().background = {0.07f, 0.09f, 0.13f, 1};
}

// The direct rewarded video behind the main menu's second reward button; its finished video pays
// the menu's reward.
void DirectRewardedAd(engine::Scene& scene) {
  auto& direct = scene.CreateObject("PlinthAdsManager").AddComponent<kavo::PlinthAdsManager>();
  direct.PlinthAdID = kPlinthGameId;
  direct.reward = [] {
    if (UI_Controller* menu = UI_Controller::instance.Get()) menu->reward();
  };
}

}  // namespace

void ShareWithVehicleScreens(const MainMenuParts& parts, VehicleManager& vehicles) {
  UI_Controller& menu = *parts.menu;
  vehicles.loading = menu.loading;
  vehicles.awardedDialogue = menu.awardedDialogue;
  vehicles.rewardedCash = menu.rewardedCash;
  vehicles.levelSelection = parts.levelSelection;
  vehicles.ambulanceMode = parts.ambulanceMode;
  vehicles.heliCopterMode = parts.heliCopterMode;
}

void BuildMainMenuScene(engine::Scene& scene) {
  AddPersistentObjects(scene);
  engine::GameObject& wallet = AddWalletIfMissing(scene);
  AddCrossPromotionIfMissing(scene);
  Backdrop(scene);
  DirectRewardedAd(scene);

  MainMenuParts parts;
  parts.canvas = &engine::UiCanvas(scene, "MenuCanvas");
  parts.menu = &parts.canvas->AddComponent<UI_Controller>();
  auto& coin = parts.canvas->AddComponent<engine::AudioSource>();
  coin.clip = SharedGameClips().cashCountSound;
  parts.menu->coin_Adding_Sound = &coin;

  BuildMainMenuPanel(parts);
  BuildModeSelection(parts);
  VehicleManager& ground = BuildVehicleScreen(parts, 0);
  VehicleManager& air = BuildVehicleScreen(parts, 1);
  BuildLevelSelection(parts);
  BuildCharacterShop(parts);
  BuildSettings(parts);
  BuildExitConfirmation(parts);
  BuildAwardedDialogue(parts);
  BuildNotStoredDialogue(parts);
  BuildLoadingOverlay(parts);
  BuildMeters(parts);

  parts.menu->vehicleManager = {&ground, &air};
  ShareWithVehicleScreens(parts, ground);
  ShareWithVehicleScreens(parts, air);

  auto& back = parts.canvas->AddComponent<BackKey>();
  for (engine::Button* b : WalletCloseButtons(wallet)) back.buttons.push_back(b);
  for (engine::Button* b : parts.dialogueBacks) back.buttons.push_back(b);
  for (engine::Button* b : parts.screenBacks) back.buttons.push_back(b);
  for (engine::GameObject* o : parts.busy) back.blockers.push_back(o);
}

}  // namespace rescue::scenes
