#pragma once
// The object "UI" of the gameplay scene: the panels component (Pause) with every panel it opens,
// the heads-up texts the mission controller writes, the on-screen controls of both modes and the
// control panel (SwitchControlls_).
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace rescue {
class Pause;
class SwitchControlls_;
}  // namespace rescue

namespace rescue::scenes {

struct EnvUi {
  Pause* pause = nullptr;
  SwitchControlls_* switchControlls = nullptr;
  engine::Text* timerText = nullptr;
  engine::Text* rewardTxt = nullptr;
  engine::GameObject* img1 = nullptr;
  engine::GameObject* img2 = nullptr;
  engine::GameObject* img3 = nullptr;
  engine::GameObject* animationbtn = nullptr;
  // What MissionGuide writes: the hint line and the mission's name on the HUD, the mission's
  // name and its checkpoints and time on the briefing.
  engine::Text* hintText = nullptr;
  engine::Text* levelText = nullptr;
  engine::Text* missionName = nullptr;
  engine::Text* briefing = nullptr;
  // The kit canvases that the level set-up switches: the car's under `controllerDisable`, the
  // helicopter's under `helicopterCanvas`, so a panel that hides the mode's controls also stops
  // the helicopter, and closing it never shows a vehicle's controls to a player still on foot.
  engine::GameObject* rccCanvas = nullptr;
  engine::GameObject* heliCanvas = nullptr;
  // The buttons the autopilot's panel helper presses.
  engine::Button* objectiveButton = nullptr;
  engine::Button* notificationButton = nullptr;
  engine::Button* notification1Button = nullptr;
  engine::Button* settingsClose = nullptr;  // of the settings pop-up opened from the pause panel
};

// `isCamEnable` is the overview camera shown while the objective is open.
EnvUi BuildEnvUi(engine::Scene& scene, engine::GameObject* isCamEnable);

}  // namespace rescue::scenes
