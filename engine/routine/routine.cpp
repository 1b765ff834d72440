/*
 * Records what a suspended routine waits for and passes control between nested routines. Each
 * await_suspend of a wait fills the WaitState in the routine's promise, which the scheduler reads
 * to decide when to resume. Awaiting another routine links parent and child and runs the child at
 * once; the child's end clears the link and continues the parent within the same resume.
 */
#include "engine/routine/routine.h"

#include <exception>
#include <string>

#include "engine/app/log.h"

namespace engine {

using Kind = detail::WaitState::Kind;

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // A nested routine hands control straight back to the routine that awaited it.
  if (Handle parent = h.promise().parent) {
    parent.promise().wait.kind = Kind::None;
    // Unlinked before the parent runs, because its ChildAwaiter then destroys this frame and the
    // scheduler follows child links.
    parent.promise().child = nullptr;
    return parent;
  }
  return std::noop_coroutine();
}

// The exception ends here: the routine goes on to its final suspend, so an awaiting parent
// continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A routine stopped on an exception: ") + e.what());
  } catch (...) {
    Log::Error("A routine stopped on an unknown exception");
  }
}

template <>
void Routine::WaitAwaiter<Seconds>::await_suspend(Handle h) {
  auto& w = h.promise().wait;
  w = {};
  w.kind = Kind::GameTime;
  // Seconds(0.5) begun at game time 12.0 gives 12.5.
  w.until = detail::GameTimeNow() + wait.seconds;
  w.sinceFrame = detail::FrameNow();
}

template <>
void Routine::WaitAwaiter<RealSeconds>::await_suspend(Handle h) {
  auto& w = h.promise().wait;
  w = {};
  w.kind = Kind::RealTime;
  w.until = detail::RealTimeNow() + wait.seconds;
  w.sinceFrame = detail::FrameNow();
}

template <>
void Routine::WaitAwaiter<NextFrame>::await_suspend(Handle h) {
  auto& w = h.promise().wait;
  w = {};
  w.kind = Kind::Frame;
  w.sinceFrame = detail::FrameNow();
}

template <>
void Routine::WaitAwaiter<Until>::await_suspend(Handle h) {
  auto& w = h.promise().wait;
  w = {};
  w.kind = Kind::Predicate;
  w.predicate = std::move(wait.predicate);
  w.sinceFrame = detail::FrameNow();
}

template <>
void Routine::WaitAwaiter<std::shared_ptr<WebRequest>>::await_suspend(Handle h) {
  auto& w = h.promise().wait;
  w = {};
  w.kind = Kind::Request;
  w.request = std::move(wait);
  w.sinceFrame = detail::FrameNow();
}

// Also runs when the parent's frame is destroyed mid-wait, so destroying the outermost routine
// takes down the whole chain.
Routine::ChildAwaiter::~ChildAwaiter() {
  if (child) child.destroy();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) {
  child.promise().parent = parent;
  parent.promise().child = child;
  parent.promise().wait = {};
  parent.promise().wait.kind = Kind::Child;
  return child;  // run the child at once, up to its first wait
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.Release();
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

}  // namespace engine
