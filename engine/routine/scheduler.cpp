/*
 * Keeps started routines and delayed calls in two lists and advances both from Tick, calls first.
 * Start runs a routine to its first wait; after that Tick resumes its innermost routine whenever
 * the copied wait is over, and Resume copies the next wait. Stopping or cancelling only empties or
 * marks an item, and Compact removes it at the end of a tick, so indexes stay valid while the
 * lists are walked.
 */
#include "engine/routine/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/time/time.h"
#include "engine/web/web_request.h"

namespace engine {

using Kind = detail::WaitState::Kind;

// A started routine. What its innermost routine waits for is copied here each time it suspends
// (the only moments a wait changes), so that a tick reads the waits from one array instead of
// from every coroutine frame.
struct Scheduler::Entry {
  std::uint64_t id;
  const Component* owner;
  Routine::Handle top;
  Routine::Handle leaf;  // the innermost routine, the one that waits
  Kind kind = Kind::None;
  double until = 0;
  std::int64_t sinceFrame = 0;
  bool running = false;
  // Set by a stop that arrives while the routine is executing; Resume destroys the frame once
  // control comes back.
  bool killed = false;
};

struct Scheduler::Call {
  const Component* owner;
  std::string key;
  std::function<void()> fn;
  double due;
  double repeat;  // < 0: once
  bool cancelled = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { Clear(); }

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  const std::uint64_t id = nextId_++;
  Entry entry{id, owner, routine.Release(), {}};
  entry.leaf = entry.top;
  entries_.push_back(entry);
  // A routine that ends without waiting is destroyed in here, yet the caller still gets a nonzero
  // id, which then matches no live routine.
  Resume(entries_.size() - 1, entries_.back().top);
  return {id};
}

// By index: the routine may start others, which moves the entries.
void Scheduler::Resume(std::size_t index, std::coroutine_handle<> h) {
  entries_[index].running = true;
  ++running_;
  h.resume();
  --running_;
  Entry& e = entries_[index];
  e.running = false;
  if (e.killed || e.top.done()) {
    e.top.destroy();
    e.top = nullptr;
    return;
  }
  // Nested routines may have begun or ended during the resume, so the innermost one is searched
  // from the top again. If A awaits B and B awaits C, the leaf is C; when C ends and B waits next,
  // it is B.
  Routine::Handle leaf = e.top;
  while (leaf.promise().child) leaf = leaf.promise().child;
  const detail::WaitState& w = leaf.promise().wait;
  e.leaf = leaf;
  e.kind = w.kind;
  e.until = w.until;
  e.sinceFrame = w.sinceFrame;
}

void Scheduler::Stop(RoutineHandle handle) {
  for (auto& e : entries_) {
    // Ids start at 1, so an empty handle matches nothing.
    if (e.id != handle.id || !e.top) continue;
    // A coroutine's frame must not be destroyed while it executes, so a running one is only
    // marked.
    if (e.running) {
      e.killed = true;
    } else {
      e.top.destroy();
      e.top = nullptr;
    }
  }
}

void Scheduler::StopOwner(const Component* owner) {
  for (auto& e : entries_) {
    if (e.owner != owner || !e.top) continue;
    if (e.running) {
      e.killed = true;
    } else {
      e.top.destroy();
      e.top = nullptr;
    }
  }
  CancelInvoke(owner);
}

void Scheduler::Invoke(Component* owner, std::string key, std::function<void()> fn, double delay, double repeat) {
  calls_.push_back(std::make_unique<Call>(Call{owner, std::move(key), std::move(fn), Time::time() + delay, repeat}));
}

void Scheduler::CancelInvoke(const Component* owner) {
  for (auto& c : calls_)
    if (c->owner == owner) c->cancelled = true;
}

void Scheduler::CancelInvoke(const Component* owner, std::string_view key) {
  for (auto& c : calls_)
    if (c->owner == owner && c->key == key) c->cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view key) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](auto& c) { return !c->cancelled && c->owner == owner && c->key == key; });
}

bool Scheduler::Ready(const detail::WaitState& w) const {
  // Holds even a wait of zero length back to a later frame.
  if (Time::frameCount() <= w.sinceFrame) return false;
  switch (w.kind) {
    case Kind::None:
    case Kind::Frame: return true;
    case Kind::GameTime: return Time::time() >= w.until;
    case Kind::RealTime: return Time::unscaledTime() >= w.until;
    // An empty predicate or a null request counts as over, so the routine is not left waiting for
    // good.
    case Kind::Predicate: return !w.predicate || w.predicate();
    case Kind::Request: return !w.request || w.request->EndIfPastDeadline();
    case Kind::Child: return false;
  }
  return false;
}

void Scheduler::Tick() {
  // Calls and routines added while ticking wait for the next tick.
  const std::size_t callCount = calls_.size();
  for (std::size_t i = 0; i < callCount; ++i) {
    // The reference survives growth of the vector, which holds pointers to the calls.
    Call& c = *calls_[i];
    if (c.cancelled || Time::time() < c.due) continue;
    if (c.repeat < 0) {
      // Marked before it runs, so IsInvoking no longer counts this call while its function
      // executes.
      c.cancelled = true;
    } else {
      // Missed repeats are not made up. Due at 2.0 with repeat 0.5 but reached at 3.2, the call
      // runs once and is next due just after 3.2, not at 2.5.
      c.due = std::max(c.due + c.repeat, Time::time() + 1e-9);
    }
    auto fn = c.fn;  // the call may cancel itself, or add calls that move the vector
    fn();
  }
  const std::int64_t frame = Time::frameCount();
  const double gameTime = Time::time();
  const double realTime = Time::unscaledTime();
  const std::size_t entryCount = entries_.size();
  for (std::size_t i = 0; i < entryCount; ++i) {
    const Entry& e = entries_[i];
    // An entry emptied earlier in this tick, by a call or another routine, is skipped here.
    if (!e.top || frame <= e.sinceFrame) continue;
    bool ready;
    switch (e.kind) {
      case Kind::GameTime: ready = gameTime >= e.until; break;
      case Kind::RealTime: ready = realTime >= e.until; break;
      default: ready = Ready(e.leaf.promise().wait); break;  // frames, predicates, requests
    }
    if (ready) Resume(i, e.leaf);
  }
  Compact();
}

void Scheduler::Compact() {
  // While a routine is on the stack, Resume still holds its index, so nothing may be erased.
  if (running_ > 0) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.top; });
  std::erase_if(calls_, [](auto& c) { return c->cancelled; });
}

std::size_t Scheduler::RoutineCount() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.top; }));
}

void Scheduler::Clear() {
  for (auto& e : entries_)
    if (e.top) e.top.destroy();
  entries_.clear();
  calls_.clear();
}

}  // namespace engine
