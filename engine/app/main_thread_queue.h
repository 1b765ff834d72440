#pragma once
// Hands work from background threads (web requests, stand-in SDKs) to the frame loop:
// Post() from any thread, Drain() runs everything posted so far on the main thread,
// once per frame, so that every callback of the system runs on the main thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  static MainThreadQueue& Instance();

  void Post(std::function<void()> fn);
  // Runs what was posted before the call; work posted while draining waits for the next drain.
  void Drain();
  bool Empty() const;
  // Blocks the caller until something is posted or `bound` passes; true when work is waiting.
  // For a main thread that has nothing to do but wait for background results.
  bool WaitForWork(std::chrono::milliseconds bound);

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
