#include "engine/web/web_request.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <sstream>
#include <utility>

#include "engine/app/log.h"
#include "engine/app/main_thread_queue.h"
#include "engine/web/curl_worker.h"
#include "engine/web/transfer.h"
#include "engine/web/transfer_launch.h"
#include "engine/web/web_prefetch_registry.h"
#include "engine/web/web_settings.h"

namespace engine {

namespace {

std::string FormatSeconds(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

}  // namespace

namespace detail {

void Handover::Deliver() const {
  if (auto request = owner.lock()) request->TakeFinishedTransfer();
}

std::function<void()> PostTo(std::shared_ptr<Handover> handover) {
  return [handover = std::move(handover)] {
    MainThreadQueue::Instance().Post([handover] { handover->Deliver(); });
  };
}

}  // namespace detail

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_shared<WebRequest>(Key{}, std::move(url));
}

WebRequest::WebRequest(Key, std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() {
  if (transfer_ && !isDone() && transfer_->Abandon()) detail::WakeTransferWorker();
}

void WebRequest::Send() {
  if (sent_) {
    Log::Error("WebRequest::Send: " + url_ + " was already sent; the second send is ignored");
    return;
  }
  sent_ = true;
  try {
    // The hand-over holds the request weakly: a request dropped by its owner is not kept alive
    // for a result nobody will read.
    if (detail::PrefetchedTransfer prefetched = detail::ClaimPrefetch(url_); prefetched.transfer) {
      transfer_ = std::move(prefetched.transfer);
      prefetched_ = true;
      prefetched.handover->owner = weak_from_this();
      // It may have ended before anyone owned it; the result still lands at a drain.
      if (transfer_->finished()) MainThreadQueue::Instance().Post([h = prefetched.handover] { h->Deliver(); });
      return;
    }
    auto handover = std::make_shared<detail::Handover>();
    handover->owner = weak_from_this();
    transfer_ = detail::LaunchTransfer(url_, detail::PostTo(std::move(handover)));
  } catch (const std::exception& e) {
    Apply(detail::ConnectionFailure(std::string("Could not send the request: ") + e.what()));
  }
}

bool WebRequest::SendAndWait() { return SendAndWait(WebSettings::blockingTimeoutSeconds); }

bool WebRequest::SendAndWait(double boundSeconds) {
  if (!sent_) Send();
  if (isDone() || !transfer_) return isDone();
  const double bound = std::isfinite(boundSeconds) ? std::clamp(boundSeconds, 0.0, 86'400.0) : 0.0;
  // Rounded up, so the wait is never a hair shorter than the bound the caller named.
  const auto deadline = (prefetched_ ? transfer_->startedAt() : std::chrono::steady_clock::now()) +
                        std::chrono::ceil<std::chrono::steady_clock::duration>(std::chrono::duration<double>(bound));
  if (auto outcome = transfer_->WaitUntil(deadline)) {
    Apply(std::move(*outcome));
  } else if (transfer_->Abandon()) {
    detail::WakeTransferWorker();
    Apply(detail::ConnectionFailure("Request timed out after " + FormatSeconds(bound) + " s"));
  } else {
    TakeFinishedTransfer();  // it ended just as the bound passed
  }
  return isDone();
}

void WebRequest::TakeFinishedTransfer() {
  if (isDone() || !transfer_) return;
  if (auto outcome = transfer_->Take()) Apply(std::move(*outcome));
}

void WebRequest::Apply(detail::TransferOutcome&& outcome) {
  result_ = outcome.result;
  responseCode_ = outcome.responseCode;
  error_ = std::move(outcome.error);
  data_ = std::move(outcome.body);
  if (result_ != WebResult::Success) Log::Warning("GET " + url_ + " failed: " + error_);
}

}  // namespace engine
