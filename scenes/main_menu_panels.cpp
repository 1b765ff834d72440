// The main menu's own panels: the main menu, the mode selection, settings, the exit
// confirmation, the awarded dialogue, the loading overlay and the frame-rate meters.
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_builder.h"
#include "game/intro_button.h"
#include "game/settings_popup.h"
#include "menus/cash_on_open.h"
#include "menus/fps3.h"
#include "menus/fps_test.h"
#include "menus/show_fps1.h"
#include "menus/ui_controller.h"
#include "scenes/main_menu_parts.h"
#include "scenes/menu_style.h"
#include "scenes/settings_ui.h"
#include "scenes/ui_art.h"
#include "wallet/cash_plus_button.h"

namespace rescue::scenes {

using namespace menu;

namespace {

// MenuButton picks the caption's font from the height: 84 gives 30, while the 64 and 56 of the two
// smaller sizes give 24.
constexpr Vec2 kBigButton{360, 84};
constexpr Vec2 kButton{300, 64};
constexpr Vec2 kSmallButton{230, 56};

// Fixes the place, size and colour of a screen's way back, so callers supply just the name and the
// handler. The button is returned because the caller has to enter it in `parts.screenBacks` for
// Escape to reach it.
engine::Button& Back(GameObject& screen, std::string op, std::function<void()> call) {
  return MenuButton(screen, std::move(op), "BACK", kTopLeft, {110, 45}, {180, 56}, kBack, std::move(call));
}

// The wallet's cash display: the balance as "350$", a button that opens the wallet canvas and
// one that pays 100 for a video.
void WalletDisplay(GameObject& parent, Vec2 anchor, Vec2 pos) {
  // With offsets counted from the middle, the 360 wide card spans -180 to 180. The coin takes -172
  // to -128, the amount -120 to 10, "+" 33 to 81 and VIDEO 86 to 170, so widening one piece means
  // moving its neighbours.
  GameObject& card = Card(parent, "cashPlusButton", anchor, pos, {360, 64});
  Emblem(card, "coin", art::Coin(), kMid, {-150, 0}, {44, 44});
  engine::Text& amount = Caption(card, "cashText", "0$", kMid, {-55, 0}, {130, 50}, 28, kGoldInk);
  auto& display = card.AddComponent<cashPlusButton>();
  // The component is handed the caption made above, so the text has to exist first; both belong to
  // the card and go away with it.
  display.cashText = &amount;
  MenuButton(card, "zCashBundles", "+", kMid, {57, 0}, {48, 48}, kCash, Call(display, &cashPlusButton::zCashBundles));
  MenuButton(card, "zWatchVideo", "VIDEO", kMid, {128, 0}, {84, 48}, kGo, Call(display, &cashPlusButton::zWatchVideo));
}

}  // namespace

// Has to run before the other builders: what it puts straight on the canvas must lie beneath the
// screens they add. `parts.canvas` and `parts.menu` must be set by then, since both are
// dereferenced at once.
void BuildMainMenuPanel(MainMenuParts& parts) {
  UI_Controller& menu = *parts.menu;
  // Under every screen: the way back when the player has put the main menu away to look at the
  // backdrop. Any screen that is up covers it.
  Caption(*parts.canvas, "menuHidden", "CITY RESCUE", kMid, {0, -60}, {900, 90}, 72, kGoldInk);
  Caption(*parts.canvas, "menuHiddenHint", "The menu is hidden", kMid, {0, 5}, {900, 36}, 26, kMutedInk);
  // A child of the canvas and not of the panel below, so it stays active when the panel is
  // switched off.
  MenuButton(*parts.canvas, "MainMenuPanel", "BACK TO MENU", kMid, {0, 80}, kBigButton, kGo,
             Call(menu, &UI_Controller::MainMenuPanel));

  // The title is empty because the panel carries its own, larger one further down. `true` makes
  // this the screen that shows when the scene opens; the other screens and dialogues built here
  // start hidden.
  GameObject& panel = Screen(*parts.canvas, "mainMenuPanel", "", true);
  menu.mainMenuPanel = &panel;
  MenuButton(panel, "MainMenuPanel_Off", "HIDE MENU", kTopLeft, {110, 45}, {180, 56}, kBack,
             Call(menu, &UI_Controller::MainMenuPanel_Off));
  Caption(panel, "gameTitle", "CITY RESCUE", kTop, {0, 170}, {900, 90}, 72, kGoldInk);
  Caption(panel, "tagline", "Ambulance and helicopter missions", kTop, {0, 235}, {900, 40}, 26, kMutedInk);

  menu.playerCash = &CashBadge(panel, "playerCash", kTopRight, {-200, 45});
  // Uses the same text element that the controller was given in the step before, so that
  // assignment has to come first.
  panel.AddComponent<CashOnOpen>().cashText = menu.playerCash;
  MenuButton(panel, "Open_More_Cash_Dialogue", "+", kTopRight, {-45, 45}, {56, 52}, kCash,
             Call(menu, &UI_Controller::Open_More_Cash_Dialogue));

  MenuButton(panel, "ModeSelection_Panel", "PLAY", kTop, {0, 340}, kBigButton, kGo, Call(menu, &UI_Controller::ModeSelection_Panel));
  MenuButton(panel, "PlayerBuy_Panel", "SHOP", kTop, {-160, 440}, kButton, kPlain, Call(menu, &UI_Controller::PlayerBuy_Panel));
  MenuButton(panel, "Setting_Panel", "SETTINGS", kTop, {160, 440}, kButton, kPlain, Call(menu, &UI_Controller::Setting_Panel));
  // Until the opening cut scene has been seen, the main menu offers it.
  engine::Button& introButton = MenuButton(panel, "PlayCutScene", "WATCH INTRO", kTop, {0, 530}, kSmallButton, kPlain, {});
  // The handler is added afterwards because IntroButton sits on the button's own object, which
  // does not exist until MenuButton has returned. That is why the button is made with an empty
  // handler.
  introButton.AddListener(Call(introButton.gameObject().AddComponent<IntroButton>(), &IntroButton::PlayCutScene));

  // Measured from the canvas's bottom edge to the button's middle: a button 56 high covers the
  // band from 22 to 78 above the edge.
  const float row = -50;  // the banner keeps its own band below
  MenuButton(panel, "GoTorateUS", "RATE US", kBottom, {-450, row}, kSmallButton, kPlain, Call(menu, &UI_Controller::GoTorateUS));
  MenuButton(panel, "moreAppsButtonAction", "MORE GAMES", kBottom, {-200, row}, kSmallButton, kPlain,
             Call(menu, &UI_Controller::moreAppsButtonAction));
  // Takes the same anchor, position and size as the button made next; Glow adds the rim itself.
  // Move or resize the two together, and keep the glow first so that the button paints over it.
  Glow(panel, kBottom, {60, row}, kSmallButton, 0.5f);
  MenuButton(panel, "Show_One_Rewarded_Video", "FREE 100", kBottom, {60, row}, kSmallButton, kCash,
             Call(menu, &UI_Controller::Show_One_Rewarded_Video));
  MenuButton(panel, "RewardOnAdWatchButton2_Test", "BONUS VIDEO", kBottom, {310, row}, kSmallButton, kCash,
             Call(menu, &UI_Controller::RewardOnAdWatchButton2_Test));
  // The lookup below finds this button by its name, so the two strings have to change together.
  MenuButton(panel, "Exit_Panel", "EXIT", kBottomRight, {-90, row}, {140, 56}, kDanger, Call(menu, &UI_Controller::Exit_Panel));
  // Back on the main menu asks whether to quit.
  parts.screenBacks.push_back(panel.FindChild("Exit_Panel")->GetComponent<engine::Button>());
}

// Both cards call the same controller operation and differ in the mode number they pass.
void BuildModeSelection(MainMenuParts& parts) {
  UI_Controller& menu = *parts.menu;
  GameObject& panel = Screen(*parts.canvas, "modeSelection_Panel", "CHOOSE A MISSION TYPE");
  menu.modeSelection_Panel = &panel;
  // Back returns a reference to a button owned by the scene; the list keeps a plain pointer, which
  // the scene builder later copies into the Escape handler.
  parts.screenBacks.push_back(&Back(panel, "ModeSelection_Panel_Off", Call(menu, &UI_Controller::ModeSelection_Panel_Off)));
  WalletDisplay(panel, kTopRight, {-200, 45});
  struct Mode {
    const char* title;
    const char* line;
    Color color;
    float x;
  };
  // The position in this array is the mode number handed to the controller: 0 for the ambulance, 1
  // for the helicopter. Swapping the rows would make each card start the other mode.
  const Mode modes[] = {{"RESCUE VEHICLE", "Drive the ambulance through the city", {0.85f, 0.25f, 0.22f, 1}, -270},
                        {"HELICOPTER", "Fly the rescue helicopter to the soldiers", {0.3f, 0.45f, 0.32f, 1}, 270}};
  for (int no = 0; no < 2; ++no) {
    // Centres at -270 and 270 with a width of 460 give cards from -500 to -40 and from 40 to 500,
    // a gap of 80 between them.
    GameObject& card = Card(panel, no == 0 ? "mode0" : "mode1", kMid, {modes[no].x, 20}, {460, 380});
    GameObject& picture = Card(card, "picture", kTop, {0, 120}, {300, 150}, modes[no].color);
    Caption(picture, "mark", no == 0 ? "+" : "H", kMid, {}, {120, 120}, 90);
    Caption(card, "title", modes[no].title, kTop, {0, 235}, {420, 44}, 32, kGoldInk);
    Caption(card, "line", modes[no].line, kTop, {0, 280}, {420, 30}, 20, kMutedInk);
    // Call copies `no` into the handler, so the button keeps its own mode after the loop has moved
    // on. The name carries the number too, giving "ModeSelection_0" and "ModeSelection_1".
    MenuButton(card, "ModeSelection_" + std::to_string(no), "SELECT", kBottom, {0, -45}, {240, 60}, kGo,
               Call(menu, &UI_Controller::ModeSelection, no));
  }
}

void BuildSettings(MainMenuParts& parts) {
  UI_Controller& menu = *parts.menu;
  GameObject& panel = Screen(*parts.canvas, "settingPanel", "SETTINGS");
  menu.settingPanel = &panel;
  GameObject& box = Card(panel, "box", kMid, {0, 30}, {520, 400}, kBox);
  AddSettingsSwitches(panel, box);
  // Goes to the front, unlike the mode selection's back: settings are built after the other
  // screens and paint over them, and the list runs from the top-most down.
  parts.screenBacks.insert(parts.screenBacks.begin(),
                           &Back(panel, "Setting_Panel_Off", Call(menu, &UI_Controller::Setting_Panel_Off)));
}

void BuildExitConfirmation(MainMenuParts& parts) {
  UI_Controller& menu = *parts.menu;
  GameObject& box = Dialog(*parts.canvas, "exit_Panel", "QUIT THE GAME?", {560, 300});
  // Dialog returns the inner box, but the controller needs the full-screen parent: it is the
  // object that starts inactive, and switching the box alone would leave the rest hidden.
  menu.exit_Panel = box.parent();
  // The question puts the main menu away, and what lies bare beneath is the way back from a menu
  // put away: the question stands on a plain screen rather than a dim that lets it show through.
  box.parent()->GetComponent<engine::Image>()->color = kScreen;
  Caption(box, "line", "Your progress is saved.", kTop, {0, 110}, {480, 34}, 24, kMutedInk);
  MenuButton(box, "GameQuit", "QUIT", kBottom, {-120, -60}, {200, 64}, kDanger, Call(menu, &UI_Controller::GameQuit));
  // Each dialogue built later puts its button in front of the earlier ones. After the three
  // dialogues here the list begins with NotStored_Off, then Disbale_Awarded_Dialogue, then
  // Exit_Panel_Off, matching the paint order from the top down.
  parts.dialogueBacks.insert(parts.dialogueBacks.begin(), &MenuButton(box, "Exit_Panel_Off", "STAY", kBottom, {120, -60}, {200, 64}, kGo,
                                            Call(menu, &UI_Controller::Exit_Panel_Off)));
}

// Must run before ShareWithVehicleScreens, which copies the dialogue and its amount text from the
// controller to both vehicle screens; called earlier, it would hand them pointers not yet set.
void BuildAwardedDialogue(MainMenuParts& parts) {
  UI_Controller& menu = *parts.menu;
  GameObject& box = Dialog(*parts.canvas, "awardedDialogue", "YOU GOT", {520, 300});
  menu.awardedDialogue = box.parent();
  Emblem(box, "coin", art::Coin(), kTop, {-150, 135}, {72, 72});
  // Starts empty because the amount is not known while the scene is built; the controller and the
  // vehicle screens share this one text.
  menu.rewardedCash = &Caption(box, "rewardedCash", "", kTop, {40, 135}, {320, 64}, 44, kGoldInk);
  parts.dialogueBacks.insert(parts.dialogueBacks.begin(),
                             &MenuButton(box, "Disbale_Awarded_Dialogue", "GREAT", kBottom, {0, -55}, {200, 60}, kGo,
                                         Call(menu, &UI_Controller::Disbale_Awarded_Dialogue)));
}

// Over every screen of the menus: a purchase or payout that the saved game could not take.
void BuildNotStoredDialogue(MainMenuParts& parts) {
  UI_Controller& menu = *parts.menu;
  GameObject& box = Dialog(*parts.canvas, "notStoredDialogue", "NOT SAVED", {600, 300});
  // Again the parent of the box, so that the dim and its content show and hide as one.
  menu.notStoredDialogue = box.parent();
  Caption(box, "line", "The saved game is busy: nothing was bought or paid.", kTop, {0, 105}, {540, 34}, 24,
          kMutedInk);
  Caption(box, "line2", "Close other copies of the game and try again.", kTop, {0, 145}, {540, 34}, 24, kMutedInk);
  // This is the last dialogue the scene builds, so its OK button ends up ahead of all other
  // dialogue buttons, as fits the dialogue that lies on top.
  parts.dialogueBacks.insert(parts.dialogueBacks.begin(),
                             &MenuButton(box, "NotStored_Off", "OK", kBottom, {0, -55}, {200, 60}, kBack,
                                         Call(menu, &UI_Controller::NotStored_Off)));
}

// Built after the screens and dialogues so that it paints over them. Like the awarded dialogue, it
// has to exist before ShareWithVehicleScreens copies the pointer.
void BuildLoadingOverlay(MainMenuParts& parts) {
  // An alpha of 0.96 leaves a faint trace of the screen beneath.
  GameObject& loading = engine::UiPanel(*parts.canvas, "loading", kMid, {}, kFullScreen, {0.05f, 0.05f, 0.08f, 0.96f});
  Caption(loading, "Text", "LOADING...", kMid, {}, {400, 60}, 40);
  loading.SetActive(false);
  parts.menu->loading = &loading;
  // Entered as a blocker and not as a back button: there is nothing to press here, and Escape must
  // not reach the buttons underneath.
  parts.busy.push_back(&loading);
}

void BuildMeters(MainMenuParts& parts) {
  // The smoothed meter keeps itself across scene loads; a second one would stack on it.
  if (!engine::Engine::Current().FindObjectOfType<FPS_Test_>(true))
    parts.canvas->scene()->CreateObject("FPS_Test_").AddComponent<FPS_Test_>();
  // Unlike the meter above, this one is made without looking for an existing one, each time the
  // scene is built.
  auto& sampled = parts.canvas->scene()->CreateObject("fps3").AddComponent<fps3>();
  // The top at 96 leaves 6 units below the title bar, which is 90 high.
  sampled.recc = {8, 96, 100, 25};  // under the screens' title bars
  sampled.gui1.fontSize = 16;
  sampled.gui1.textColor = {0.8f, 1, 0.8f, 0.9f};
  // A fully transparent panel: it gives the component an object on the canvas and the caption a
  // place in the corner.
  GameObject& holder = engine::UiPanel(*parts.canvas, "showFPS1", kBottomRight, {-60, -18}, {100, 28}, {0, 0, 0, 0});
  auto& meter = holder.AddComponent<showFPS1>();
  meter.fpsText = &Caption(holder, "fpsText", "", kMid, {}, {100, 28}, 16, {0.8f, 1, 0.8f, 0.8f});
}

}  // namespace rescue::scenes
