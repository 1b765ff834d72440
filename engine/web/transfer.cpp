/*
 * Passes one outcome from the thread that finishes a transfer to the one that asked for it. mutex_
 * guards the outcome and its flags, so Finish() and Abandon() cannot both succeed, and Take() and
 * WaitUntil() share taken_ so that only one of them gets the outcome.
 */
#include "engine/web/transfer.h"

#include <exception>
#include <utility>

#include "engine/app/log.h"

namespace engine::detail {

TransferOutcome ConnectionFailure(std::string error) {
  TransferOutcome outcome;
  outcome.result = WebResult::ConnectionError;
  outcome.error = std::move(error);
  return outcome;
}

Transfer::Transfer(std::string url, TransferLimits limits, std::function<void()> onFinished)
    : url_(std::move(url)), limits_(limits), onFinished_(std::move(onFinished)) {}

void Transfer::Finish(TransferOutcome outcome) {
  {
    std::lock_guard lock(mutex_);
    // Relaxed is enough here because Abandon() sets the flag under this same mutex.
    if (finished_ || abandoned_.load(std::memory_order_relaxed)) return;
    outcome_ = std::move(outcome);
    finished_ = true;
  }
  finishedSignal_.notify_all();
  if (!onFinished_) return;
  try {
    // Called with the mutex released, so the callback may itself call Take().
    onFinished_();
  } catch (const std::exception& e) {
    // Only the hand-over failed; a waiter in WaitUntil() still gets the outcome.
    Log::Error(std::string("A finished web request could not be handed over: ") + e.what());
  }
}

bool Transfer::Abandon() {
  std::lock_guard lock(mutex_);
  if (finished_) return false;
  abandoned_.store(true, std::memory_order_release);
  return true;
}

bool Transfer::finished() {
  std::lock_guard lock(mutex_);
  return finished_;
}

std::optional<TransferOutcome> Transfer::Take() {
  std::lock_guard lock(mutex_);
  if (!finished_ || taken_) return std::nullopt;
  taken_ = true;
  return std::move(outcome_);
}

std::optional<TransferOutcome> Transfer::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // The predicate is checked once more at the deadline, so an outcome published just in time is
  // still returned.
  if (!finishedSignal_.wait_until(lock, deadline, [this] { return finished_; }) || taken_) return std::nullopt;
  taken_ = true;
  return std::move(outcome_);
}

}  // namespace engine::detail
