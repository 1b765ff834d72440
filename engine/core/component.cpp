/*
 * Gives components their calls into the engine: enabling, routines and delayed calls. A component
 * keeps only its own flags; stage changes go to the engine, and routines and timed calls go to the
 * engine's scheduler with the component as owner. Scheduler calls need a current engine, while
 * destruction and SetEnabled also work without one.
 */
#include "engine/core/component.h"

#include "engine/app/log.h"
#include "engine/core/engine.h"

namespace engine {

Component::~Component() {
  // Testing the first place is enough, because a component in any frame list is also in the list
  // of all enabled ones.
  if (listIndex_[0] != kNotListed)
    if (auto* e = Engine::TryCurrent()) e->Unlist(*this);
}

const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool on) {
  // Setting the same value again must not repeat OnEnable or OnDisable.
  if (enabled_ == on) return;
  enabled_ = on;
  if (auto* e = Engine::TryCurrent()) e->OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_->activeInHierarchy()) {
    Log::Warning("Routine not started: " + gameObject_->Path() + " is inactive");
    return {};
  }
  return Engine::Current().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().scheduler().Stop(handle); }
void Component::StopAllRoutines() { Engine::Current().scheduler().StopOwner(this); }

void Component::Invoke(std::string key, std::function<void()> fn, float delaySeconds) {
  // The -1 marks a single call; InvokeRepeating turns a negative interval into 0, so it never
  // passes -1.
  Engine::Current().scheduler().Invoke(this, std::move(key), std::move(fn), delaySeconds, -1);
}

void Component::InvokeRepeating(std::string key, std::function<void()> fn, float delaySeconds, float repeatSeconds) {
  Engine::Current().scheduler().Invoke(this, std::move(key), std::move(fn), delaySeconds,
                                       repeatSeconds > 0 ? repeatSeconds : 0);
}

void Component::CancelInvoke() { Engine::Current().scheduler().CancelInvoke(this); }
void Component::CancelInvoke(std::string_view key) { Engine::Current().scheduler().CancelInvoke(this, key); }
bool Component::IsInvoking(std::string_view key) const {
  return Engine::Current().scheduler().IsInvoking(this, key);
}

}  // namespace engine
