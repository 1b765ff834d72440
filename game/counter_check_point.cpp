/*
 * Turns parking in a checkpoint zone into mission progress. Entering a tagged zone reddens the
 * current marker and starts WaitForIt, which samples parkingFlag at each tick and calls Reached
 * when the count is full. GameController_::totalCheckedPoints is both the number of checkpoints
 * reached and the index of the current one, so Reached must hide the old checkpoint before raising
 * it, and show the next and report to the controller after.
 */
#include "game/counter_check_point.h"

#include <string>

#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "game/checkpoint_marker.h"
#include "game/followarrow.h"
#include "game/game_controller.h"
#include "game/sound_controller.h"
#include "game/state/shared_names.h"

namespace rescue {

void CounterCheckPoint::Start() {
  // The vehicle sits inside its level object, whose controller is the one that runs; the scene
  // look-up serves a vehicle placed outside a level.
  gameController = gameObject().GetComponentInParent<GameController_>();
  if (!gameController) gameController = engine::Engine::Current().FindObjectOfType<GameController_>();
  if (!gameController)
    engine::Log::Warning("CounterCheckPoint: no GameController_ for " + gameObject().Path() +
                         "; checkpoints cannot be reached");
  soundController = SoundController::Find();
}

engine::GameObject* CounterCheckPoint::CheckpointAt(int index, const char* purpose) const {
  GameController_* controller = gameController.Get();
  // Silent here, because Start warns when it finds no controller.
  if (!controller) return nullptr;
  const auto& list = controller->_checkpoints;
  // A null entry inside the list is treated like an index outside it.
  if (index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<std::size_t>(index)])
    return list[static_cast<std::size_t>(index)];
  // Numbers in the log count from one: index 2 is reported as checkpoint number 3.
  engine::Log::Warning("CounterCheckPoint: no checkpoint number " + std::to_string(index + 1) + " to " + purpose +
                       " (" + std::to_string(list.size()) + " set, " + std::to_string(controller->givenCheckPoints) +
                       " asked for); that step is skipped");
  return nullptr;
}

void CounterCheckPoint::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(names::kTagCheckPoint)) return;
  parkingFlag = true;
  // The marker is chosen by the mission's count, not from the collider that was entered.
  if (engine::GameObject* current = CheckpointAt(GameController_::totalCheckedPoints, "mark as occupied"))
    SetCheckpointMarkerColor(current, engine::Color::Red());
  StartRoutine(WaitForIt());
}

void CounterCheckPoint::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject().CompareTag(names::kTagCheckPoint)) return;
  parkingFlag = false;
  if (engine::GameObject* current = CheckpointAt(GameController_::totalCheckedPoints, "mark as free"))
    SetCheckpointMarkerColor(current, engine::Color::White());
}

engine::Routine CounterCheckPoint::WaitForIt() {
  parkingTimeCounter = 0;
  for (int tick = 0; tick < kParkingTicks; ++tick) {
    co_await engine::Seconds(kTickSeconds);
    // One tick outside the zone restarts the count: inside, outside, inside gives 1, 0, 1, and the
    // checkpoint is not reached.
    parkingTimeCounter = parkingFlag ? parkingTimeCounter + 1 : 0;
  }
  if (parkingTimeCounter >= kParkingTicks) Reached();
}

void CounterCheckPoint::Reached() {
  GameController_* controller = gameController.Get();
  if (!controller) {
    engine::Log::Warning("CounterCheckPoint: a checkpoint was reached but there is no GameController_ to tell");
    return;
  }
  // Another parking routine still running now falls back to 0 at its next tick, unless a zone is
  // entered again.
  parkingFlag = false;
  if (engine::GameObject* current = CheckpointAt(GameController_::totalCheckedPoints, "hide"))
    current->SetActive(false);
  ++GameController_::totalCheckedPoints;
  // The next checkpoint and the arrow's new target appear together, so the arrow never points
  // at a checkpoint that is not shown.
  if (GameController_::totalCheckedPoints < controller->givenCheckPoints)
    if (engine::GameObject* next = CheckpointAt(GameController_::totalCheckedPoints, "show")) {
      next->SetActive(true);
      PointArrowAt(*next);
    }
  // Both controller calls read the raised count: StopPlayer's routine resets the marker at count
  // minus one, and GameCompleteFunc picks the panel from it.
  controller->StopPlayer();
  if (SoundController* sound = soundController.Get()) sound->CheckPointSound();
  controller->GameCompleteFunc();
}

void CounterCheckPoint::PointArrowAt(engine::GameObject& checkpoint) {
  auto* arrow = Arrow ? Arrow->GetComponent<followarrow>() : nullptr;
  if (!arrow) {
    engine::Log::Warning("CounterCheckPoint: no followarrow on Arrow of " + gameObject().Path() +
                         "; the arrow keeps its target");
    return;
  }
  // Aims at the parking marker, or at the checkpoint itself when it has no child.
  engine::GameObject* marker = checkpoint.ChildCount() > 0 ? checkpoint.Child(0) : &checkpoint;
  arrow->SetTarget(&marker->transform);
}

}  // namespace rescue
