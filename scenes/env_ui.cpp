#include "scenes/env_ui.h"

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/ui_builder.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "game/pause.h"
#include "game/settings_popup.h"
#include "game/state/constant.h"
#include "game/switch_controlls.h"
#include "kits/car/car_controls.h"
#include "kits/heli/heli_controls.h"
#include "scenes/back_key.h"
#include "scenes/complete_panel_stars.h"
#include "scenes/hud_counters.h"
#include "scenes/mission_guide.h"
#include "scenes/settings_ui.h"
#include "scenes/ui_art.h"

namespace rescue::scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kTop{0.5f, 0};
constexpr Vec2 kMid{0.5f, 0.5f};
constexpr Vec2 kTopLeft{0, 0};
constexpr Vec2 kTopRight{1, 0};
constexpr Vec2 kPanelSize{660, 420};
constexpr Vec2 kButtonSize{170, 60};
constexpr Color kPanelColor{0.1f, 0.12f, 0.16f, 1};
// Over the whole canvas behind a panel: what lies beneath shows dimmed and takes no clicks.
constexpr Color kBackdropColor{0.02f, 0.03f, 0.05f, 0.6f};
constexpr Color kStarColor{1, 1, 1, 1};  // the star picture has its own gold
constexpr Color kEmptyStarColor{0.22f, 0.24f, 0.3f, 1};
// The hint line under the HUD's top bar (which ends at 80).
constexpr float kHintY = 104;
constexpr float kHintWidth = 640;
constexpr float kHintHeight = 34;

// A panel, hidden until its operation shows it: the named object is a backdrop over the whole
// canvas that dims the game and catches every click meant for the HUD beneath (so PAUSE cannot
// be pressed under a notification), and its "frame" child is the opaque box in the middle with
// the title and the panel's content.
GameObject& Panel(GameObject& ui, std::string name, std::string title) {
  GameObject& panel = engine::UiPanel(ui, std::move(name), kMid, {}, {engine::kCanvasWidth, engine::kCanvasHeight},
                                      kBackdropColor);
  GameObject& frame = engine::UiPanel(panel, "frame", kMid, {}, kPanelSize, kPanelColor);
  engine::UiText(frame, "title", std::move(title), kTop, {0, 50}, {600, 60}, 40);
  panel.SetActive(false);
  return panel;
}

// Where a panel's content goes.
GameObject& Box(GameObject& panel) {
  GameObject* frame = panel.FindChild("frame");
  return frame ? *frame : panel;
}

engine::Text& Line(GameObject& panel, std::string name, std::string text, float y, int size = 24) {
  return engine::UiText(Box(panel), std::move(name), std::move(text), kTop, {0, y}, {620, 40}, size);
}

// Buttons sit in a row along the panel's bottom edge; `slot` counts from the left of `slots`.
engine::Button& Bottom(GameObject& panel, std::string op, std::string label, int slot, int slots,
                       std::function<void()> call) {
  const float x = (static_cast<float>(slot) - (static_cast<float>(slots) - 1) / 2) * 200;
  return engine::UiButton(Box(panel), std::move(op), std::move(label), {0.5f, 1}, {x, -60}, kButtonSize,
                          std::move(call));
}

// A button handler that reaches Pause through a weak handle: a press that arrives while the
// scene is going away does nothing.
std::function<void()> Call(Pause& pause, void (Pause::*op)()) {
  return [p = engine::Ref<Pause>(pause), op] {
    if (Pause* live = p.Get()) (live->*op)();
  };
}

GameObject& Layer(GameObject& parent, std::string name, bool active) {
  GameObject& layer = parent.CreateChild(std::move(name));
  engine::UiPlace(layer, kMid, {}, {engine::kCanvasWidth, engine::kCanvasHeight});
  layer.SetActive(active);
  return layer;
}

void BuildHud(GameObject& ui, Pause& pause, SwitchControlls_& controls, EnvUi& out) {
  GameObject& hud = engine::UiPanel(ui, "hud", kTop, {0, 40}, {engine::kCanvasWidth, 80}, {0, 0, 0, 0.35f});
  engine::UiText(hud, "timeLabel", "TIME", kTop, {0, 12}, {200, 24}, 18);
  out.timerText = &engine::UiText(hud, "timerText", "", kTop, {0, 48}, {200, 48}, 40);
  engine::UiText(hud, "patientsLabel", "PATIENTS", kTopLeft, {90, 12}, {160, 24}, 18);
  pause.patientsCounterText = &engine::UiText(hud, "patientsCounterText", "0/0", kTopLeft, {90, 48}, {160, 40}, 32);
  engine::UiText(hud, "checkpointsLabel", "CHECKPOINTS", kTopLeft, {290, 12}, {200, 24}, 18);
  pause.CompletedCheckPointTxt = &engine::UiText(hud, "CompletedCheckPointTxt", "0", kTopLeft, {260, 48}, {50, 40}, 32);
  engine::UiText(hud, "checkpointsOf", "/", kTopLeft, {290, 48}, {20, 40}, 32);
  pause.GivenCheckPointTxt = &engine::UiText(hud, "GivenCheckPointTxt", "0", kTopLeft, {320, 48}, {50, 40}, 32);
  // Left of the mini-map, which has the top-right corner.
  engine::UiButton(hud, "PausePanel", "PAUSE", kTopRight, {-300, 40}, {130, 56}, Call(pause, &Pause::PausePanel));
  engine::UiButton(hud, "SwitchPanel", "CONTROLS", kTopRight, {-450, 40}, {150, 56},
                   [c = engine::Ref<SwitchControlls_>(controls)] {
                     if (SwitchControlls_* live = c.Get()) live->SwitchPanel();
                   });
  // Hands the running level over to its delivery picture (animTruck) and counts a checkpoint
  // result. It counts one without a checkpoint, so play never shows it; it is there for the
  // scene's own sequences and tools.
  GameObject& clickEvent = engine::UiButton(hud, "ClickEvent", "DELIVER", kTopRight, {-600, 40}, {130, 56}, [] {
                             if (LevelManager* levels = LevelManager::instance.Get())
                               if (GameController_* controller = levels->gameController.Get()) controller->ClickEvent();
                           }).gameObject();
  clickEvent.SetActive(false);
  // The hint line follows the mission (MissionGuide); the mission's name sits at its left.
  GameObject& hintLine = engine::UiPanel(ui, "hintLine", kTop, {0, kHintY}, {kHintWidth, kHintHeight}, {0, 0, 0, 0.55f});
  out.hintText = &engine::UiText(hintLine, "Text", "", kMid, {}, {kHintWidth, kHintHeight}, 22);
  GameObject& levelName = engine::UiPanel(ui, "levelName", kTopLeft, {130, kHintY}, {220, kHintHeight}, {0, 0, 0, 0.55f});
  out.levelText = &engine::UiText(levelName, "Text", "", kMid, {}, {220, kHintHeight}, 20);
  // The first hint, under the hint line; hidden for good once the first checkpoint result
  // comes in.
  const bool flying = Constant::SelectedMode == 1;
  GameObject& hint = engine::UiPanel(ui, "animationbtn", kTop, {0, kHintY + kHintHeight / 2 + 15}, {kHintWidth, 28},
                                     {0, 0, 0, 0.4f});
  engine::UiText(hint, "Text",
                 flying ? "Hover over each landing zone for 3 seconds" : "Park in each checkpoint for 3 seconds",
                 kMid, {}, {kHintWidth, 28}, 18);
  out.animationbtn = &hint;
}

void BuildControls(GameObject& ui, Pause& pause, EnvUi& out) {
  pause.controlsEnable = &Layer(ui, "controlsEnable", false);
  pause.controllerDisable = &Layer(*pause.controlsEnable, "controllerDisable", true);
  out.rccCanvas = &kits::BuildCarControls(pause.controllerDisable, "rccCanvas");
  out.rccCanvas->SetActive(false);
  pause.helicopterCanvas = &Layer(ui, "helicopterCanvas", false);
  out.heliCanvas = &kits::BuildHeliControls(pause.helicopterCanvas, "heliCanvas");
  out.heliCanvas->SetActive(false);
}

void BuildPanels(GameObject& ui, Pause& pause, SwitchControlls_& controls, EnvUi& out) {
  pause.objectiveWait = &Panel(ui, "objectiveWait", "MISSION");
  out.missionName = &Line(*pause.objectiveWait, "missionName", "", 105, 26);
  pause.storyText = &Line(*pause.objectiveWait, "storyText", "", 150, 28);
  const bool flying = Constant::SelectedMode == 1;
  Line(*pause.objectiveWait, "howTo",
       flying ? "Walk to your helicopter, take off and land in every landing zone."
              : "Walk to your vehicle, get in and park in every checkpoint.",
       220);
  Line(*pause.objectiveWait, "keys",
       flying ? "Arrows or W A S D walk and fly, Space brakes."
              : "Arrows or W A S D walk and drive, Space brakes.",
       262, 20);
  out.briefing = &Line(*pause.objectiveWait, "briefing", "", 300, 22);
  out.objectiveButton = &Bottom(*pause.objectiveWait, "ObjectiveWait_Off", "START", 0, 1, Call(pause, &Pause::ObjectiveWait_Off));

  pause.pausePanel = &Panel(ui, "pausePanel", "PAUSED");
  Bottom(*pause.pausePanel, "Resume", "RESUME", 0, 3, Call(pause, &Pause::Resume));
  Bottom(*pause.pausePanel, "Retry", "RETRY", 1, 3, Call(pause, &Pause::Retry));
  Bottom(*pause.pausePanel, "Home", "HOME", 2, 3, Call(pause, &Pause::Home));

  // Sound and music switches, opened from the pause panel and closed back to it.
  GameObject& settings = Panel(ui, "SettingsPopUp", "SETTINGS");
  SettingsPopUp& popup = AddSettingsSwitches(settings, Box(settings));
  engine::UiButton(Box(*pause.pausePanel), "UI_Update", "SETTINGS", kTop, {0, 180}, {220, 60},
                   [p = engine::Ref<SettingsPopUp>(popup)] {
                     if (SettingsPopUp* live = p.Get()) {
                       live->gameObject().SetActive(true);
                       live->UI_Update();
                     }
                   });
  out.settingsClose = &Bottom(settings, "CloseBtnClick", "CLOSE", 0, 1, [p = engine::Ref<SettingsPopUp>(popup)] {
    if (SettingsPopUp* live = p.Get()) live->CloseBtnClick();
  });

  pause.notificationPanel = &Panel(ui, "notificationPanel", "PATIENT ON BOARD");
  Line(*pause.notificationPanel, "message",
       flying ? "Fly the patient to the next landing zone." : "Take the patient to the next checkpoint.", 180);
  out.notificationButton = &Bottom(*pause.notificationPanel, "DisableNotificationPanel", "OK", 0, 1,
                                   Call(pause, &Pause::DisableNotificationPanel));

  pause.notificationPanel1 = &Panel(ui, "notificationPanel1", "PATIENT DELIVERED");
  Line(*pause.notificationPanel1, "message",
       flying ? "Well done! Another patient is waiting at the next landing zone."
              : "Well done! Another patient is waiting at the next checkpoint.",
       180);
  out.notification1Button = &Bottom(*pause.notificationPanel1, "DisableNotificationPanel1", "OK", 0, 1,
                                    Call(pause, &Pause::DisableNotificationPanel1));

  pause.gameOver = &Panel(ui, "gameOver", "MISSION FAILED");
  Line(*pause.gameOver, "message", "The patients could not be saved in time.", 180);
  Bottom(*pause.gameOver, "Retry", "RETRY", 0, 2, Call(pause, &Pause::Retry));
  Bottom(*pause.gameOver, "Home", "HOME", 1, 2, Call(pause, &Pause::Home));

  pause.gameComplete = &Panel(ui, "gameComplete", "MISSION COMPLETE");
  GameObject* stars[3];
  for (int i = 0; i < 3; ++i) {
    // The empty slot always shows; the star earned lights up over it.
    const Vec2 at{(static_cast<float>(i) - 1) * 90, 140};
    engine::UiPanel(Box(*pause.gameComplete), "slot" + std::to_string(i + 1), kTop, at, {76, 76}, kEmptyStarColor)
        .GetComponent<engine::Image>()
        ->sprite = art::Star();
    stars[i] = &engine::UiPanel(Box(*pause.gameComplete), "img" + std::to_string(i + 1), kTop, at, {76, 76}, kStarColor);
    stars[i]->GetComponent<engine::Image>()->sprite = art::Star();
    stars[i]->SetActive(false);
  }
  out.img1 = stars[0];
  out.img2 = stars[1];
  out.img3 = stars[2];
  pause.gameComplete->AddComponent<CompletePanelStars>();
  Line(*pause.gameComplete, "rewardLabel", "REWARD", 210, 22);
  out.rewardTxt = &Line(*pause.gameComplete, "rewardTxt", "0", 250, 40);
  Bottom(*pause.gameComplete, "Retry_OnComplet", "REPLAY", 0, 3, Call(pause, &Pause::Retry_OnComplet));
  Bottom(*pause.gameComplete, "NextLevel", "NEXT", 1, 3, Call(pause, &Pause::NextLevel));
  Bottom(*pause.gameComplete, "Home", "HOME", 2, 3, Call(pause, &Pause::Home));

  // Above the complete panel, which it may be offered over.
  pause.rateUsPanel = &Panel(ui, "rateUsPanel", "ENJOYING THE GAME?");
  Line(*pause.rateUsPanel, "message", "Tell others: rate us on the store.", 180);
  Bottom(*pause.rateUsPanel, "GoTorateUS_OnComplete", "RATE", 0, 2, Call(pause, &Pause::GoTorateUS_OnComplete));
  Bottom(*pause.rateUsPanel, "RateUsPanel_Off", "LATER", 1, 2, Call(pause, &Pause::RateUsPanel_Off));

  controls.panleMy = &Panel(ui, "panleMy", "CONTROLS");
  Line(*controls.panleMy, "keys", "Arrows or W A S D walk, drive and fly; Space brakes.", 140);
  Line(*controls.panleMy, "pad", "A gamepad: left stick or d-pad steers, triggers give gas and brake.", 185);
  Line(*controls.panleMy, "buttons", "Return presses the main button, Escape pauses or goes back.", 230);
  Line(*controls.panleMy, "parking",
       flying ? "Hover inside a landing zone for 3 seconds." : "Stop inside a checkpoint and stay there for 3 seconds.",
       275);
  Bottom(*controls.panleMy, "SwitchPanel_Off", "CLOSE", 0, 1, [c = engine::Ref<SwitchControlls_>(controls)] {
    if (SwitchControlls_* live = c.Get()) live->SwitchPanel_Off();
  });

  pause.Loading_img = &engine::UiPanel(ui, "Loading_img", kMid, {}, {engine::kCanvasWidth, engine::kCanvasHeight},
                                       {0.05f, 0.05f, 0.08f, 1});
  engine::UiText(*pause.Loading_img, "Text", "LOADING...", kMid, {}, {400, 60}, 40);
  pause.Loading_img->SetActive(false);
}

// Escape closes the settings or the control panel, resumes from the pause panel, and pauses a
// mission in play; it leaves the objective, the notifications and the end panels alone, whose
// buttons say where the player goes next. Return presses the main button of the panel on top:
// CLOSE, RATE, NEXT, RETRY, OK, START or RESUME.
void AddBackKey(GameObject& ui, Pause& pause, SwitchControlls_& controls, const EnvUi& out) {
  auto& back = ui.AddComponent<BackKey>();
  auto button = [](GameObject* panel, const char* name) -> engine::Button* {
    GameObject* o = panel ? Box(*panel).FindChild(name) : nullptr;
    return o ? o->GetComponent<engine::Button>() : nullptr;
  };
  back.buttons = {out.settingsClose, button(controls.panleMy, "SwitchPanel_Off"), button(pause.pausePanel, "Resume"),
                  button(ui.FindChild("hud"), "PausePanel")};
  for (GameObject* busy : {pause.Loading_img, pause.objectiveWait, pause.notificationPanel, pause.notificationPanel1,
                           pause.gameOver, pause.gameComplete, pause.rateUsPanel})
    back.blockers.push_back(busy);
  back.confirms = {out.settingsClose,
                   button(controls.panleMy, "SwitchPanel_Off"),
                   button(pause.rateUsPanel, "GoTorateUS_OnComplete"),
                   button(pause.gameComplete, "NextLevel"),
                   button(pause.gameOver, "Retry"),
                   out.notificationButton,
                   out.notification1Button,
                   out.objectiveButton,
                   button(pause.pausePanel, "Resume")};
  back.confirmBlockers.push_back(pause.Loading_img);
}

}  // namespace

EnvUi BuildEnvUi(engine::Scene& scene, GameObject* isCamEnable) {
  EnvUi out;
  GameObject& ui = engine::UiCanvas(scene, "UI");
  Pause& pause = ui.AddComponent<Pause>();
  SwitchControlls_& controls = ui.AddComponent<SwitchControlls_>();
  out.pause = &pause;
  out.switchControlls = &controls;
  pause.isCamEnable = isCamEnable;
  BuildHud(ui, pause, controls, out);
  BuildControls(ui, pause, out);
  BuildPanels(ui, pause, controls, out);
  auto& counters = ui.FindChild("hud")->AddComponent<HudCounters>();
  counters.objective = pause.objectiveWait;
  for (GameObject* figure : {&out.timerText->gameObject(), &pause.patientsCounterText->gameObject(),
                             &pause.CompletedCheckPointTxt->gameObject(), &pause.GivenCheckPointTxt->gameObject()})
    counters.figures.push_back(figure);
  for (const char* label : {"checkpointsOf", "timeLabel", "patientsLabel", "checkpointsLabel"})
    if (GameObject* o = ui.FindChild("hud")->FindChild(label)) counters.figures.push_back(o);
  auto& guide = ui.AddComponent<MissionGuide>();
  guide.levelText = out.levelText;
  guide.missionName = out.missionName;
  guide.briefing = out.briefing;
  guide.hintText = out.hintText;
  AddBackKey(ui, pause, controls, out);
  return out;
}

}  // namespace rescue::scenes
