/*
 * Switches the main menu's panels, runs the ads and store pages behind its buttons, and pays and
 * shows rewarded cash. Awake settles which controller is registered in instance, which
 * ShowNotStored and the direct ad's reward look up later; Start then fills both balance texts and
 * starts the menu music. The mode, shop, settings and exit panels hide the main menu through
 * MainMenuPanel_Off, and their own _Off methods bring it back through MainMenuPanel.
 * Constant::SelectedMode carries the choice from ModeSelection to LevelSelection_Panel_Off.
 * Rewarded cash is stored first and shown only if that succeeded.
 */
#include "menus/ui_controller.h"

#include <string>

#include "ads/kavo_ads.h"
#include "ads/plinth_ads_manager.h"
#include "analytics/kavo_analytics.h"
#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/time/time.h"
#include "game/sound_controller.h"
#include "game/state/constant.h"
#include "menus/cross_promo_icons.h"
#include "menus/menu_steps.h"
#include "menus/store_links.h"
#include "menus/wallet_canvas.h"

namespace rescue {

namespace {
constexpr std::string_view kOwner = "UI_Controller";

// Fills in the owner, so a missing field is reported under this class's name.
void Show(engine::GameObject* object, bool on, std::string_view field) { menu::Show(object, on, kOwner, field); }
}  // namespace

engine::Ref<UI_Controller> UI_Controller::instance;

void UI_Controller::Awake() {
  // The first live controller keeps the registration. A later one destroys its whole game object
  // and returns before the assignment below, so instance never points to the duplicate.
  if (UI_Controller* registered = instance.Get(); registered && registered != this) {
    engine::Log::Warning("UI_Controller: a main-menu controller is already registered; removing " + gameObject().Path());
    engine::Engine::Current().Destroy(&gameObject());
    return;
  }
  instance = this;
}

void UI_Controller::Start() {
  engine::Time::SetTimeScale(1);
  menu::SetText(playerCash, std::to_string(Constant::GetTotalStars()), kOwner, "playerCash");
  soundController = SoundController::Find();
  if (auto* sound = soundController.Get()) {
    sound->StopMusicPlay();
    sound->MenuMusicPlay();
  }
  menu::SetText(totalRewardTxt, std::to_string(Constant::GetTotalStars()), kOwner, "totalRewardTxt");
  CrossPromoIcons::Show(CrossPromoIcons::kMainMenuScreen);
}

// Written every frame, so a time scale set elsewhere while the menu runs lasts only until the next
// update.
void UI_Controller::Update() { engine::Time::SetTimeScale(1); }

void UI_Controller::Click() {
  if (auto* sound = soundController.Get()) sound->ButtonClickPlay();
}

void UI_Controller::MainMenuPanel() {
  Click();
  Show(mainMenuPanel, true, "mainMenuPanel");
  CrossPromoIcons::Show(CrossPromoIcons::kMainMenuScreen);
}

void UI_Controller::MainMenuPanel_Off() {
  Click();
  Show(mainMenuPanel, false, "mainMenuPanel");
  CrossPromoIcons::Hide();
}

void UI_Controller::ModeSelection_Panel() {
  Click();
  Show(modeSelection_Panel, true, "modeSelection_Panel");
  Show(playerBuy_Panel, false, "playerBuy_Panel");
  kavo::Ads::ShowInterstitial(kavo::PlaceholderName::MainMenuPlay);
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::PlayBtn);
  // Besides the main menu panel, this hides the cross-promotion icons that MainMenuPanel shows
  // again on the way back.
  MainMenuPanel_Off();
}

void UI_Controller::ModeSelection_Panel_Off() {
  Click();
  Show(modeSelection_Panel, false, "modeSelection_Panel");
  MainMenuPanel();
}

void UI_Controller::ModeSelection(int no) {
  Click();
  kavo::Ads::ShowInterstitial(kavo::PlaceholderName::Location1);
  // Stored before a vehicle screen opens, because LevelSelection_Panel_Off reads it to decide
  // which screen to return to.
  Constant::SelectedMode = no;
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::GameModeSelected, no);
  // The mode-selection panel stays up behind the vehicle screen.
  if (no == 1) Show(helicopterSelection, true, "helicopterSelection");
  // Mode 0 opens the ambulance screen and mode 1 the helicopter screen. Another number is still
  // stored and logged, but opens neither.
  if (no == 0) Show(ambulance_Selection, true, "ambulance_Selection");
}

void UI_Controller::LevelSelection_Panel() {
  Click();
  Show(levelSelection_Panel, true, "levelSelection_Panel");
}

void UI_Controller::LevelSelection_Panel_Off() {
  Click();
  Show(levelSelection_Panel, false, "levelSelection_Panel");
  // Going back from the levels leads to the vehicle screen of the selected mode, not to the main
  // menu.
  if (Constant::SelectedMode == 0) Show(ambulance_Selection, true, "ambulance_Selection");
  if (Constant::SelectedMode == 1) Show(helicopterSelection, true, "helicopterSelection");
}

void UI_Controller::PlayerBuy_Panel() {
  Click();
  Show(playerBuy_Panel, true, "playerBuy_Panel");
  Show(modeSelection_Panel, false, "modeSelection_Panel");
  MainMenuPanel_Off();
}

void UI_Controller::PlayerBuy_Panel_Off() {
  Click();
  Show(playerBuy_Panel, false, "playerBuy_Panel");
  MainMenuPanel();
}

void UI_Controller::ClickedWeapon(int a) {
  Click();
  engine::Log::Info(std::to_string(a));
  // Closes the shop without calling MainMenuPanel, unlike PlayerBuy_Panel_Off; the number a is
  // only logged.
  Show(playerBuy_Panel, false, "playerBuy_Panel");
}

void UI_Controller::Setting_Panel() {
  Click();
  Show(settingPanel, true, "settingPanel");
  kavo::Ads::ShowInterstitial(kavo::PlaceholderName::SettingsBtn);
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::SettingsBtn);
  MainMenuPanel_Off();
}

void UI_Controller::Setting_Panel_Off() {
  Click();
  Show(settingPanel, false, "settingPanel");
  MainMenuPanel();
}

void UI_Controller::Exit_Panel() {
  Click();
  Show(exit_Panel, true, "exit_Panel");
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::ExitBtn);
  MainMenuPanel_Off();
}

void UI_Controller::Exit_Panel_Off() {
  Click();
  Show(exit_Panel, false, "exit_Panel");
  MainMenuPanel();
}

void UI_Controller::GameQuit() {
  Click();
  engine::Application::Quit();
}

void UI_Controller::GoTorateUS() {
  if (const std::string link = store::RateUsLink(engine::Application::platform()); !link.empty())
    engine::Application::OpenURL(link);
  // The press is logged even on a platform where the link is empty and no page opens.
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::RateUsBtn);
}

void UI_Controller::moreAppsButtonAction() {
  engine::Log::Info("MoreApps");
  if (const std::string link = store::MoreAppsLink(engine::Application::platform()); !link.empty())
    engine::Application::OpenURL(link);
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::MoreGamesBtn);
}

void UI_Controller::Show_One_Rewarded_Video() {
  // The callback may run long after this call. PayOnce hands it the live controller as its menu
  // argument, so it captures no pointer to this object that could outlive it.
  kavo::Ads::ShowRewardedVideo(kavo::PlaceholderName::MainMenuRewarded,
                               menu::PayOnce<UI_Controller>(*this, "UI_Controller: main menu video", [](UI_Controller& menu) {
                                 // Storing comes first: if it fails, the player sees the
                                 // not-stored dialogue, and neither the award nor the counting
                                 // balance appears.
                                 if (!Constant::SetTotalStars(kRewardedVideoCash)) {
                                   ShowNotStored();
                                   return;
                                 }
                                 Show(menu.awardedDialogue, true, "awardedDialogue");
                                 // Before "::" the compiler looks only for namespaces, types and
                                 // templates, so menu::SetText still means the namespace although
                                 // the parameter is also called menu.
                                 menu::SetText(menu.rewardedCash, std::to_string(kRewardedVideoCash) + " Cash", kOwner,
                                               "rewardedCash");
                                 menu.Update_Cash(kRewardedVideoCash);
                                 menu.Invoke("Disbale_Awarded_Dialogue", [&menu] { menu.Disbale_Awarded_Dialogue(); },
                                             kAwardedDialogueSeconds);
                               }));
}

void UI_Controller::Disbale_Awarded_Dialogue() { Show(awardedDialogue, false, "awardedDialogue"); }

void UI_Controller::Open_More_Cash_Dialogue() {
  // walletCanvas is itself a callable that may be empty, so it is tested before the call and its
  // result after it.
  engine::GameObject* canvas = menu::walletCanvas ? menu::walletCanvas() : nullptr;
  if (!canvas || canvas->ChildCount() == 0) {
    engine::Log::Warning("UI_Controller: no wallet canvas with a more-cash panel; skipped");
    return;
  }
  // Only the panel: the canvas keeps its own state.
  canvas->Child(0)->SetActive(true);
}

void UI_Controller::RewardOnAdWatchButton2_Test() {
  kavo::PlinthAdsManager* direct = kavo::PlinthAdsManager::instance();
  if (!direct) {
    engine::Log::Warning("UI_Controller: no direct rewarded-ad component; skipped");
    return;
  }
  // Its finished video pays the main menu's reward, unless the scene wired another.
  if (!direct->reward)
    direct->reward = [] {
      // The controller is looked up when the reward arrives instead of being captured, because the
      // handler stays on the ad component and may outlast this menu. With no menu registered the
      // call does nothing.
      if (UI_Controller* menu = instance.Get()) menu->reward();
    };
  direct->ShowRewardedAd();
}

void UI_Controller::reward() {
  // A failed store leaves the total on screen as it was.
  if (!Constant::SetTotalStars(rewardedCoins)) {
    ShowNotStored();
    return;
  }
  // The total is read back from the stored balance, so the text shows what was really kept.
  menu::SetText(totalRewardTxt, std::to_string(Constant::GetTotalStars()), kOwner, "totalRewardTxt");
}

void UI_Controller::Update_Cash(int addCash) { cashCounter.Update_Cash(addCash, playerCash, coin_Adding_Sound.Get()); }

void UI_Controller::NotStored_Off() {
  Click();
  Show(notStoredDialogue, false, "notStoredDialogue");
}

// Needs no controller of its own, so the character shop can call it too; it reaches the dialogue
// through instance and only logs a warning when no menu is registered.
void UI_Controller::ShowNotStored() {
  if (UI_Controller* menu = instance.Get())
    Show(menu->notStoredDialogue, true, "notStoredDialogue");
  else
    engine::Log::Warning("UI_Controller: no main menu to say that nothing was stored");
}

}  // namespace rescue
