#pragma once
// Runs the routines and the delayed calls of all components, once per frame after Update.
// A routine or call belongs to a component; when that component's object is deactivated or
// destroyed, the engine stops everything it owns (StopOwner). Stopping the routine that is
// running right now is deferred until it next waits, so a routine may safely deactivate its own
// object.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

class Component;

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopOwner(const Component* owner);  // routines and delayed calls

  void Invoke(Component* owner, std::string key, std::function<void()> fn, double delay, double repeat);
  void CancelInvoke(const Component* owner);
  void CancelInvoke(const Component* owner, std::string_view key);
  bool IsInvoking(const Component* owner, std::string_view key) const;

  // Resumes every routine whose wait is over and runs every delayed call that is due.
  void Tick();

  std::size_t RoutineCount() const;
  void Clear();

 private:
  struct Entry;
  struct Call;
  bool Ready(const detail::WaitState& w) const;
  void Resume(std::size_t index, std::coroutine_handle<> h);
  void Compact();

  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<Call>> calls_;
  std::uint64_t nextId_ = 1;
  int running_ = 0;
};

}  // namespace engine
