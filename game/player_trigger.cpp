/*
 * Gives the player on foot three ways into the vehicle: the entry zone's trigger, contact with the
 * vehicle's body, and a key press within reach. Each ends in Enter, which has LevelManager switch
 * modes and then hides the zone. The zone's active state is what the last two ways depend on: with
 * no active zone, OpenEntry returns null and they do nothing.
 */
#include "game/player_trigger.h"

#include <string_view>

#include "engine/app/log.h"
#include "engine/core/math.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "game/state/shared_names.h"

namespace rescue {

namespace {
bool IsEntry(const engine::GameObject& o) {
  return o.CompareTag(names::kTagEnterCar) || o.CompareTag(names::kTagEnterHeli);
}
}  // namespace

void PlayerTrigger::OnTriggerEnter(engine::Collider& other) {
  if (IsEntry(other.gameObject())) Enter(other.gameObject());
}

void PlayerTrigger::OnCollisionEnter(engine::Collision& collision) {
  engine::GameObject* vehicle = Vehicle();
  // Until InitLevel has stored a controller, Vehicle returns null and body contact is ignored.
  if (!vehicle || collision.gameObject != vehicle) return;
  if (engine::GameObject* entry = OpenEntry()) Enter(*entry);
}

void PlayerTrigger::Update() {
  using engine::Input;
  using engine::Key;
  if (!Input::GetKeyDown(Key::Return) && !Input::GetKeyDown(Key::E)) return;
  engine::GameObject* entry = OpenEntry();
  if (!entry) return;
  const engine::Vec3 at = transform().position();
  engine::GameObject* vehicle = Vehicle();
  const bool nearVehicle = vehicle && engine::GroundDistance(at, vehicle->transform.position()) <= kVehicleReach;
  const bool nearEntry = engine::GroundDistance(at, entry->transform.position()) <= kEntryReach;
  // Either distance is enough: 5 from the vehicle's centre and 8 from the zone still enters, as 5
  // is within 5.5.
  if (nearVehicle || nearEntry) Enter(*entry);
}

engine::GameObject* PlayerTrigger::Vehicle() const {
  LevelManager* levels = LevelManager::instance.Get();
  GameController_* controller = levels ? levels->gameController.Get() : nullptr;
  return controller ? controller->player : nullptr;
}

engine::GameObject* PlayerTrigger::OpenEntry() const {
  // The car tag is tried first, so an active car zone wins over an active helicopter zone.
  for (std::string_view tag : {names::kTagEnterCar, names::kTagEnterHeli})
    for (engine::GameObject* o : engine::Engine::Current().FindAllWithTag(tag))
      if (o->activeInHierarchy()) return o;
  return nullptr;
}

void PlayerTrigger::Enter(engine::GameObject& entry) {
  const bool car = entry.CompareTag(names::kTagEnterCar);
  if (LevelManager* levels = LevelManager::instance.Get()) {
    if (car)
      levels->Enable_Vehicle_Mode();
    else
      levels->Enable_Heli_Mode();
  } else {
    engine::Log::Warning("PlayerTrigger: no LevelManager to hand control to at " + entry.Path());
  }
  // Done even when there was no LevelManager, so the warning does not repeat at every touch.
  entry.SetActive(false);
}

}  // namespace rescue
