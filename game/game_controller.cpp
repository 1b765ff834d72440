/*
 * Drives a mission from countdown to result. Update lowers gameTimer and calls GameOverFunc when
 * it runs out; checkpoint reports arrive at GameCompleteFunc, which calls Complete once enough are
 * reached in time. Complete stores the reward, then starts GameCompleteWait, which shows the panel
 * and starts AddScore to count up the cash. The flags completeCheck, lastCheckOnComplte and
 * lastOverCheck keep later calls from repeating an ending.
 */
#include "game/game_controller.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ads/kavo_ads.h"
#include "analytics/kavo_analytics.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/settings/prefs.h"
#include "engine/settings/stored_change.h"
#include "engine/time/time.h"
#include "game/checkpoint_marker.h"
#include "game/pause.h"
#include "game/sound_controller.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "game/state/selection.h"
#include "game/state/shared_names.h"

namespace rescue {

int GameController_::totalCheckedPoints = 0;
int GameController_::patientCounter = 0;
int GameController_::targetValue = 0;

namespace {

constexpr int kCountedSteps = 30;      // the cash display starts this far below the payout
constexpr double kCountStepSeconds = 0.03;

// Mode 0, level 3 and "fail" give "mode_0_level_3_fail".
std::string MissionEvent(int level, const char* outcome) {
  return "mode_" + std::to_string(Constant::SelectedMode) + "_level_" + std::to_string(level) + "_" + outcome;
}

void Show(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

int GameController_::StarsFor(float secondsLeft) {
  if (secondsLeft >= 50) return 3;
  if (secondsLeft >= 20) return 2;
  return 1;
}

std::string GameController_::FormatTimer(float secondsLeft) {
  if (!std::isfinite(secondsLeft)) return "0";
  // std::lround rounds halves away from zero; -0.4 shows as "0", never "-0".
  const double clamped = std::fmax(std::fmin(static_cast<double>(secondsLeft), 1e9), -1e9);
  // The clamp keeps the value within even a 32-bit long, which lround needs for a defined result.
  // Display and rating differ near a limit: 19.5 shows as "20" but StarsFor still gives one star.
  return std::to_string(std::lround(clamped));
}

void GameController_::Awake() {
  if (player) rCController = player->GetComponent<kits::CarController>();
}

void GameController_::Start() {
  lastCheckOnComplte = false;
  lastOverCheck = false;
  // Static counters outlive the scene, so the previous mission's progress would otherwise carry
  // over.
  totalCheckedPoints = 0;
  patientCounter = 0;

  pause_ = engine::Engine::Current().FindObjectOfType<Pause>();
  Pause* panels = pause_.Get();
  if (!panels) engine::Log::Warning("GameController_: no Pause in the scene; the mission runs without its panels");
  if (panels && panels->GivenCheckPointTxt) panels->GivenCheckPointTxt->text = std::to_string(givenCheckPoints);
  // A patient is counted at every second checkpoint: 6 checkpoints make a target of 3, and an odd
  // last one is dropped by the integer division.
  targetValue = givenCheckPoints / 2;
  if (panels) panels->SetPatientsCounterValue();

  // Only a warning, because completion compares the count with givenCheckPoints and not with the
  // list's length.
  if (static_cast<int>(_checkpoints.size()) < givenCheckPoints)
    engine::Log::Warning("GameController_: givenCheckPoints is " + std::to_string(givenCheckPoints) + " but only " +
                         std::to_string(_checkpoints.size()) + " checkpoints are set");

  soundController = SoundController::Find();
  if (auto* sound = soundController.Get()) sound->InGamePlay();  // stops the old music first
}

void GameController_::Update() {
  if (timerStart) {
    gameTimer -= engine::Time::deltaTime();
    if (timerText) timerText->text = FormatTimer(gameTimer);
  }
  // A step from 0.01 to -0.006 ends the mission in the same frame. GameOverFunc clears overCheck,
  // so later frames do not call it again.
  if (gameTimer <= 0 && overCheck) GameOverFunc();
}

void GameController_::GameOverFunc() {
  // A hazard can report on every step of a lasting contact; returning here keeps the panel, the ad
  // and the event from repeating.
  if (lastCheckOnComplte || lastOverCheck) return;

  if (Pause* panels = PanelsOnUI()) {
    panels->GameOver();
    panels->DisableController_();
  }
  auto* body = player ? player->GetComponent<engine::Rigidbody>() : nullptr;
  if (body)
    body->SetConstraints(engine::kFreezeAll);
  else
    engine::Log::Warning("GameController_: the player has no rigid body to freeze at game over");

  lastOverCheck = true;
  overCheck = false;
  timerStart = false;

  kavo::Ads::ShowInterstitial(kavo::PlaceholderName::GamePlayFail);
  kavo::Analytics::LogEvent(MissionEvent(Selection::SelectedLevel, "fail"));
}

void GameController_::GameCompleteFunc() {
  Show(animationbtn, false);
  Pause* panels = pause_.Get();
  if (!panels) engine::Log::Warning("GameController_: no Pause to show the checkpoint result on");
  if (panels && panels->CompletedCheckPointTxt)
    panels->CompletedCheckPointTxt->text = std::to_string(totalCheckedPoints);

  // With 4 checkpoints, counts 1 and 3 show the first notification, 2 adds a patient and shows the
  // second, and 4 adds a patient and goes on to Complete.
  if (totalCheckedPoints % 2 != 0) {
    if (panels) panels->EnableNotificationPanel();
  } else {
    ++patientCounter;
    if (panels) {
      panels->SetPatientsCounterValue();
      if (totalCheckedPoints < givenCheckPoints)
        panels->EnableNotificationPanel1();
      else
        panels->DisableController_();
    }
  }

  // Reaching the last checkpoint with no time left does not win.
  if (totalCheckedPoints >= givenCheckPoints && gameTimer > 0 && completeCheck) Complete();
}

void GameController_::Complete() {
  if (Pause* panels = pause_.Get()) Show(panels->controlsEnable, true);

  const int level = Selection::SelectedLevel;
  playedLevel_ = level;
  // Must be set before StoreReward, which compares it with the stored rating.
  starCount = StarsFor(gameTimer);
  {
    // The stars, the unlock and the payout of a won mission are stored together, or none of them
    // when the settings are held elsewhere (the complete panel then says it was not saved).
    const engine::StoredChange change("mission reward of mode " + std::to_string(Constant::SelectedMode) + " level " +
                                      std::to_string(level));
    // The result is kept in a member because AddScore needs it long after this change has ended.
    rewardStored_ = change.Began();
    if (rewardStored_) StoreReward(level);
  }
  if (auto* sound = soundController.Get()) sound->GameComplete();
  StartRoutine(GameCompleteWait());
  timerStart = false;
  completeCheck = false;
}

void GameController_::StoreReward(int level) {
  const std::string starKey = keys::StarKey(level);
  // A replay never lowers the rating: one star after a stored three leaves three.
  if (starCount > engine::Prefs::GetInt(starKey, 0)) engine::Prefs::SetInt(starKey, starCount);
  engine::Prefs::SetInt(keys::kPrevLevel, level);

  // Winning the newest level moves the selection on even past the last level, where the stored
  // unlock stops at the mode's ceiling.
  const int mode = Constant::SelectedMode;
  const std::string_view unlockKey = keys::UnlockKey(mode);
  const int unlocked = engine::Prefs::GetInt(unlockKey, 0);
  // A level at the top of the range has no next one to move to.
  if (unlocked == level && level < std::numeric_limits<int>::max()) {
    // Winning level 5 with 5 unlocked selects level 6, and stores 6 if the mode has that many
    // levels. Replaying level 3 changes neither.
    Selection::SelectedLevel = unlocked + 1;
    if (unlocked + 1 <= Constant::LevelCount(mode)) engine::Prefs::SetInt(unlockKey, unlocked + 1);
  }

  // Despite the callee's name, the value passed is the cash payout, not starCount.
  Constant::SetTotalStars(rewardCash);
}

// Does not touch the player: it only starts the routine that whitens the reached marker a second
// later.
void GameController_::StopPlayer() { StartRoutine(WaitForIt()); }

void GameController_::ClickEvent() {
  Show(player, false);
  Show(animTruck, true);
  GameCompleteFunc();
}

// The images add up, so two stars show img1 and img2; an image shown earlier is not hidden here.
void GameController_::Given_Stars() {
  starCount = StarsFor(gameTimer);
  Show(img1, true);
  if (starCount >= 2) Show(img2, true);
  if (starCount >= 3) Show(img3, true);
}

engine::Routine GameController_::GameCompleteWait() {
  // Set before the wait, so a hazard hit during the 1.5 seconds cannot turn the win into game
  // over.
  lastCheckOnComplte = true;
  co_await engine::Seconds(1.5);

  Pause* panels = PanelsOnUI();
  // The selection may have advanced by now: winning the newest level 3 makes it 4, so the rating
  // panel may appear, while the event below still reports level 3.
  if (Selection::SelectedLevel % 2 == 0 && engine::Prefs::GetInt(keys::kRateUs, 0) == 0 && panels)
    panels->RateUsPanel();
  kavo::Ads::ShowInterstitial(kavo::PlaceholderName::GamePlayComplete);
  kavo::Analytics::LogEvent(MissionEvent(playedLevel_, "complete"));
  if (panels) panels->GameComplete();
  StartRoutine(AddScore());
}

engine::Routine GameController_::AddScore() {
  if (!rewardStored_) {
    if (rewardTxt) rewardTxt->text = kNotStoredText;
    co_return;
  }
  constexpr int kLowest = std::numeric_limits<int>::min() + kCountedSteps;
  // A payout of 500 starts at 470 and takes 30 steps. Near the lowest int the subtraction would
  // overflow, so the count starts at that limit and has fewer steps.
  int score = rewardCash >= kLowest ? rewardCash - kCountedSteps : std::numeric_limits<int>::min();
  if (rewardTxt) rewardTxt->text = std::to_string(score);
  // Each step is timed from the start rather than from the previous frame, so the count takes
  // 0.9 s at any frame rate instead of rounding every step up to whole frames.
  const double start = engine::Time::time();
  for (int step = 1; score < rewardCash; ++step) {
    // Step 2 is due at start + 0.06; if the routine resumes at start + 0.05, it waits only 0.01.
    co_await engine::Seconds(start + step * kCountStepSeconds - engine::Time::time());
    ++score;
    if (rewardTxt) rewardTxt->text = std::to_string(score);
    if (auto* sound = soundController.Get()) sound->CashCountSound();
  }
}

engine::Routine GameController_::WaitForIt() {
  co_await engine::Seconds(1);
  // The count is one past the index of the checkpoint reached last, and is read after the wait.
  const int index = totalCheckedPoints - 1;
  if (index < 0 || index >= static_cast<int>(_checkpoints.size())) {
    engine::Log::Warning("GameController_: no checkpoint number " + std::to_string(totalCheckedPoints) +
                         " to reset the marker of (" + std::to_string(_checkpoints.size()) + " set)");
    co_return;
  }
  SetCheckpointMarkerColor(_checkpoints[index], engine::Color::White());
}

// The panels on the object "UI"; the one found at mission start serves when "UI" is missing.
Pause* GameController_::PanelsOnUI() const {
  if (auto* ui = engine::Engine::Current().Find(names::kPanelsObject))
    if (auto* panels = ui->GetComponent<Pause>()) return panels;
  if (auto* panels = pause_.Get()) return panels;
  engine::Log::Warning("GameController_: no Pause on \"UI\"; the panel step is skipped");
  return nullptr;
}

}  // namespace rescue
