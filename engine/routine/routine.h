#pragma once
// Routines: C++20 coroutines that wait across frames. A function returning Routine may
//   co_await Seconds(s)        s seconds of game time (scaled by the time scale)
//   co_await RealSeconds(s)    s seconds of unscaled time
//   co_await NextFrame{}       the next frame
//   co_await Until(pred)       the first later frame on which pred() holds
//   co_await request           a WebRequest (std::shared_ptr) until it is done
//   co_await OtherRoutine()    another routine, run at once to its first wait, until it ends
// Every wait resumes on a later frame, never the one it began in, so a wait shorter than a frame
// resumes on the next frame. Routines are started by Component::StartRoutine and belong to that
// component: they stop when its object is deactivated or destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class WebRequest;

struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
};
struct RealSeconds {
  double seconds;
  explicit RealSeconds(double s) : seconds(s) {}
};
struct NextFrame {};
struct Until {
  std::function<bool()> predicate;
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
};

namespace detail {
double GameTimeNow();
double RealTimeNow();
std::int64_t FrameNow();

struct WaitState {
  enum class Kind { None, GameTime, RealTime, Frame, Predicate, Request, Child } kind = Kind::None;
  double until = 0;
  std::int64_t sinceFrame = 0;
  std::function<bool()> predicate;
  std::shared_ptr<WebRequest> request;
};
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  template <typename W>
  struct WaitAwaiter {
    W wait;
    bool await_ready() { return false; }
    void await_suspend(Handle h);
    void await_resume() {}
  };

  struct ChildAwaiter {
    Handle child;
    ~ChildAwaiter();
    bool await_ready() { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() {}
  };

  struct promise_type {
    detail::WaitState wait;
    Handle parent;
    Handle child;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    WaitAwaiter<Seconds> await_transform(Seconds s) { return {s}; }
    WaitAwaiter<RealSeconds> await_transform(RealSeconds s) { return {s}; }
    WaitAwaiter<NextFrame> await_transform(NextFrame f) { return {f}; }
    WaitAwaiter<Until> await_transform(Until u) { return {std::move(u)}; }
    WaitAwaiter<std::shared_ptr<WebRequest>> await_transform(std::shared_ptr<WebRequest> r) { return {std::move(r)}; }
    ChildAwaiter await_transform(Routine&& child) { return {child.Release()}; }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.Release()) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Names a started routine for StopRoutine. Empty when nothing was started.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
