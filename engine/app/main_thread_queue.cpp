/*
 * Collects posted functions under a mutex and runs them in posting order on whichever thread calls
 * Drain.
 */
#include "engine/app/main_thread_queue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::Instance() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
  }
  posted_.notify_all();
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so the functions run without the lock; otherwise one that calls Post would
    // deadlock.
    batch.swap(pending_);
  }
  for (auto& fn : batch) fn();
}

bool MainThreadQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

bool MainThreadQueue::WaitForWork(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  // Returns at once if work is already waiting, and the condition filters out spurious wakeups.
  return posted_.wait_for(lock, bound, [this] { return !pending_.empty(); });
}

}  // namespace engine
