#pragma once
// One transfer's state, shared by the request that sent it and the worker thread that runs it.
// The worker keeps its own reference until the transfer ends, so the request may give up or go
// away at any moment without the worker touching freed memory; whichever of Finish() and
// Abandon() comes first wins, and the other becomes a no-op.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/web/web_result.h"

namespace engine::detail {

// WebSettings as they were when the request was sent, already checked for sane values.
struct TransferLimits {
  long maxRedirects = 5;
  std::size_t maxBodyBytes = 8 * 1024 * 1024;
  long connectTimeoutMs = 10'000;
  long totalTimeoutMs = 60'000;
  // Trusted besides the system's certificate authorities (PEM file); empty for none.
  std::string caFile;
  // Redirects may not leave https (requests to an https configuration server).
  bool httpsRedirectsOnly = false;
  // Header lines sent with the GET ("If-None-Match: ..."), for a request revalidating a kept
  // answer (HttpCache); empty for a plain GET.
  std::vector<std::string> headers;
};

struct TransferOutcome {
  WebResult result = WebResult::ConnectionError;
  long responseCode = 0;
  std::string error;
  std::vector<std::uint8_t> body;
  // The validators of the final answer, empty when it sent none.
  std::string etag;
  std::string lastModified;
};

TransferOutcome ConnectionFailure(std::string error);

class Transfer {
 public:
  // `onFinished` runs on the thread that calls Finish(), after the outcome can be taken.
  Transfer(std::string url, TransferLimits limits, std::function<void()> onFinished);

  const std::string& url() const { return url_; }
  const TransferLimits& limits() const { return limits_; }
  bool abandoned() const { return abandoned_.load(std::memory_order_acquire); }
  // When the transfer was made, i.e. sent.
  std::chrono::steady_clock::time_point startedAt() const { return startedAt_; }
  // True once the outcome is published, whether or not it was taken yet.
  bool finished();

  // Publishes the outcome, wakes WaitUntil() and calls onFinished. Dropped once abandoned.
  void Finish(TransferOutcome outcome);
  // Gives up on the transfer. False when it had already finished: take the outcome instead.
  bool Abandon();
  // The outcome, once, if it has been published.
  std::optional<TransferOutcome> Take();
  // Blocks until the outcome is published (and takes it) or the deadline passes.
  std::optional<TransferOutcome> WaitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  const std::string url_;
  const TransferLimits limits_;
  const std::function<void()> onFinished_;
  const std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();

  std::mutex mutex_;
  std::condition_variable finishedSignal_;
  bool finished_ = false;
  bool taken_ = false;
  std::atomic<bool> abandoned_{false};
  TransferOutcome outcome_;
};

}  // namespace engine::detail
