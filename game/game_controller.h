#pragma once
// Runs one mission of the gameplay scene: the countdown, the checkpoints and patients counted by
// the parking triggers, game over, and on success the star rating, stored progress, payout and the
// timed completion sequence. Each level object carries one; only the activated level runs.
//
// The checkpoint triggers report a reached checkpoint by raising `totalCheckedPoints`, then
// calling StopPlayer() and GameCompleteFunc(); a hazard calls GameOverFunc().
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui.h"
#include "kits/car/car_controller.h"

namespace rescue {

class Pause;
class SoundController;

class GameController_ : public engine::Component {
 public:
  // What `rewardTxt` shows instead of the count when the won mission could not be stored.
  static constexpr const char* kNotStoredText = "NOT SAVED";

  engine::GameObject* rcCamera = nullptr;  // vehicle camera (mode 0), switched by LevelManager
  engine::GameObject* player = nullptr;    // the player's car or helicopter
  engine::Ref<kits::CarController> rCController;  // found on `player` at creation; empty for the helicopter
  engine::GameObject* heliCamera = nullptr;  // helicopter camera (mode 1), switched by LevelManager
  bool overCheck = true;      // the countdown may still end the mission
  bool timerStart = true;     // the countdown runs
  bool completeCheck = true;  // the mission may still complete
  engine::GameObject* animationbtn = nullptr;
  float gameTimer = 0;  // seconds left; the level's starting value is set with the scene
  engine::Text* timerText = nullptr;
  // Shared with the parking triggers and the panels; reset when a mission starts.
  static int totalCheckedPoints;
  static int patientCounter;
  static int targetValue;
  int givenCheckPoints = 0;
  // In the order they must be reached; the first child of each is its parking marker.
  std::vector<engine::GameObject*> _checkpoints;
  engine::Text* rewardTxt = nullptr;
  int rewardCash = 0;
  engine::Ref<SoundController> soundController;
  engine::Ref<Pause> pause_;
  bool lastCheckOnComplte = false;  // the completion sequence began: game over is ignored
  engine::GameObject* img1 = nullptr;
  engine::GameObject* img2 = nullptr;
  engine::GameObject* img3 = nullptr;
  engine::GameObject* animTruck = nullptr;
  bool lastOverCheck = false;  // game over ran
  int starCount = 0;

  // 3 stars with at least 50 s left, 2 with at least 20 s, else 1.
  static int StarsFor(float secondsLeft);
  // The countdown as shown: whole seconds, halves rounded away from zero.
  static std::string FormatTimer(float secondsLeft);

  void Awake() override;
  void Start() override;
  void Update() override;

  void GameCompleteFunc();
  void GameOverFunc();
  void StopPlayer();
  void ClickEvent();
  void Given_Stars();

  engine::Routine GameCompleteWait();
  engine::Routine AddScore();
  engine::Routine WaitForIt();
  // False once a won mission's stars, unlock and payout could not be stored (nothing of them was).
  bool RewardStored() const { return rewardStored_; }

 private:
  void Complete();
  // The stars, the previous level, the unlock and the payout of the won mission `level`.
  void StoreReward(int level);
  Pause* PanelsOnUI() const;

  int playedLevel_ = 0;  // the level of the completion event, taken before the selection advances
  bool rewardStored_ = true;  // false when the won mission's reward could not be stored
};

}  // namespace rescue
