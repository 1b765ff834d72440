#pragma once
// The panels of the gameplay scene, on the object "UI": the objective that opens the mission,
// pause and resume, the notifications between checkpoints, game over, completion, rate-us, the
// patients counter, and leaving by home, retry or next level. It switches the on-screen controls
// of the current mode around every panel.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace rescue {

class LevelManager;
class SoundController;

class Pause : public engine::Component {
 public:
  static constexpr float kPausedTimeScale = 0.01f;  // slowed a hundredfold, never stopped
  static constexpr const char* kObjectiveText = "There is an accident in the city. Go and Save the people.";

  engine::GameObject* gameOver = nullptr;
  engine::GameObject* gameComplete = nullptr;
  engine::GameObject* pausePanel = nullptr;
  engine::GameObject* notificationPanel = nullptr;   // after odd-numbered checkpoints
  engine::GameObject* notificationPanel1 = nullptr;  // after even-numbered checkpoints but the last
  engine::GameObject* objectiveWait = nullptr;
  engine::GameObject* helicopterCanvas = nullptr;  // on-screen controls of mode 1
  engine::Ref<SoundController> soundController;
  engine::GameObject* Loading_img = nullptr;
  engine::Text* storyText = nullptr;
  engine::Text* patientsCounterText = nullptr;
  engine::Ref<LevelManager> levelManager;
  engine::GameObject* controlsEnable = nullptr;
  engine::GameObject* rateUsPanel = nullptr;
  engine::GameObject* isCamEnable = nullptr;  // the view while the objective is open
  engine::Text* GivenCheckPointTxt = nullptr;
  engine::Text* CompletedCheckPointTxt = nullptr;
  engine::GameObject* controllerDisable = nullptr;  // on-screen controls of mode 0

  void Start() override;

  void EnableCam();
  void DisableCam();
  void ObjectiveWait();
  void ObjectiveWait_Off();

  void DisableController_();
  void NotDisableController_();
  void HelicopterCanvasAppearance(bool flag);

  void PausePanel();
  void Resume();

  void EnableNotificationPanel();
  void DisableNotificationPanel();
  void EnableNotificationPanel1();
  void DisableNotificationPanel1();

  void GameOver();
  void GameComplete();
  void SetPatientsCounterValue();

  void RateUsPanel();
  void RateUsPanel_Off();
  void GoTorateUS_OnComplete();

  void Home();
  void Retry();
  void Retry_OnComplet();
  void NextLevel();

 private:
  void Click();
};

}  // namespace rescue
