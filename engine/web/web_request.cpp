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

// To the millisecond: a bound worked out from a clock reads "0.3", not "0.299907".
std::string FormatSeconds(double seconds) {
  std::ostringstream out;
  out << std::round(seconds * 1000.0) / 1000.0;
  return out.str();
}

std::string TimedOutText(double boundSeconds) { return "Request timed out after " + FormatSeconds(Deadline::Sane(boundSeconds)) + " s"; }

// Sent requests that may still be in flight, for WaitForRequestsInFlight. Weak: a request its
// owner dropped is no longer waited for (its transfer was cancelled).
std::vector<std::weak_ptr<WebRequest>>& InFlight() {
  static std::vector<std::weak_ptr<WebRequest>> requests;
  return requests;
}

void ForgetFinished() {
  std::erase_if(InFlight(), [](const std::weak_ptr<WebRequest>& w) {
    auto r = w.lock();
    return !r || r->isDone();
  });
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
  sentBound_ = WebSettings::blockingTimeoutSeconds;
  ForgetFinished();
  if (deadline_ && deadline_->passed()) {
    Apply(detail::ConnectionFailure(TimedOutText(deadline_->seconds)));
    return;
  }
  try {
    // The hand-over holds the request weakly: a request dropped by its owner is not kept alive
    // for a result nobody will read.
    if (detail::PrefetchedTransfer prefetched = detail::ClaimPrefetch(url_); prefetched.transfer) {
      transfer_ = std::move(prefetched.transfer);
      prefetched_ = true;
      prefetched.handover->owner = weak_from_this();
      // It may have ended before anyone owned it; the result still lands at a drain.
      if (transfer_->finished()) MainThreadQueue::Instance().Post([h = prefetched.handover] { h->Deliver(); });
      InFlight().push_back(weak_from_this());
      return;
    }
    auto handover = std::make_shared<detail::Handover>();
    handover->owner = weak_from_this();
    transfer_ = detail::LaunchTransfer(url_, detail::PostTo(std::move(handover)), ConditionalHeaders());
    if (!isDone()) InFlight().push_back(weak_from_this());
  } catch (const std::exception& e) {
    Apply(detail::ConnectionFailure(std::string("Could not send the request: ") + e.what()));
  }
}

bool WebRequest::SendAndWait() { return SendAndWait(WebSettings::blockingTimeoutSeconds); }

bool WebRequest::SendAndWait(double boundSeconds) {
  if (!sent_) Send();
  if (isDone() || !transfer_) return isDone();
  // A request that took over a prefetch counts its bound from when the prefetch was sent.
  Deadline bound{prefetched_ ? transfer_->startedAt() : std::chrono::steady_clock::now(), Deadline::Sane(boundSeconds)};
  if (deadline_ && deadline_->at() < bound.at()) bound = *deadline_;
  return WaitWithin(bound);
}

void WebRequest::UseHttpCache() {
  if (sent_) {
    Log::Error("WebRequest::UseHttpCache: " + url_ + " was already sent; it stays a plain GET");
    return;
  }
  useHttpCache_ = true;
}

std::vector<std::string> WebRequest::ConditionalHeaders() {
  HttpCache* cache = useHttpCache_ ? HttpCache::Current() : nullptr;
  if (!cache) return {};
  kept_ = cache->Find(url_);
  if (!kept_) return {};
  std::vector<std::string> headers;
  if (!kept_->etag.empty()) headers.push_back("If-None-Match: " + kept_->etag);
  if (!kept_->lastModified.empty()) headers.push_back("If-Modified-Since: " + kept_->lastModified);
  return headers;
}

void WebRequest::SettleWithCache(detail::TransferOutcome& outcome) {
  HttpCache* cache = useHttpCache_ ? HttpCache::Current() : nullptr;
  if (!cache || outcome.responseCode == 0) return;  // a connection error shows nothing kept
  if (outcome.result == WebResult::Success && outcome.responseCode == 304 && kept_) {
    // The kept answer, through the same path as a fresh one.
    outcome.responseCode = 200;
    outcome.body = std::move(kept_->body);
    cache->Touch(url_);
  } else if (outcome.result == WebResult::Success && outcome.responseCode == 200) {
    cache->Keep(url_, CachedAnswer{outcome.etag, outcome.lastModified, outcome.body});
  } else {
    cache->Drop(url_);
  }
  kept_.reset();
}

void WebRequest::SetDeadline(const Deadline& deadline) {
  if (sent_) {
    Log::Error("WebRequest::SetDeadline: " + url_ + " was already sent; its bound stays as it was");
    return;
  }
  deadline_ = deadline;
}

bool WebRequest::EndIfPastDeadline() {
  if (!isDone() && transfer_ && deadline_ && deadline_->passed()) {
    TakeFinishedTransfer();  // it may have ended just before the look
    if (!isDone()) EndAsTimedOut(*deadline_);
  }
  return isDone();
}

bool WebRequest::WaitWithin(const Deadline& bound) {
  if (isDone() || !transfer_) return isDone();
  // With a hold hook the wait goes in slices, the hook between them.
  while (WebSettings::whileHeld && !transfer_->finished()) {
    const auto slice = std::chrono::steady_clock::now() + std::chrono::milliseconds(WebSettings::kHeldSliceMs);
    if (slice >= bound.at()) break;
    if (auto outcome = transfer_->WaitUntil(slice)) {
      Apply(std::move(*outcome));
      return isDone();
    }
    if (!WebSettings::whileHeld() && transfer_->Abandon()) {
      detail::WakeTransferWorker();
      Apply(detail::ConnectionFailure("Request given up: the app is closing"));
      return isDone();
    }
  }
  if (auto outcome = transfer_->WaitUntil(bound.at()))
    Apply(std::move(*outcome));
  else
    EndAsTimedOut(bound);
  return isDone();
}

void WebRequest::EndAsTimedOut(const Deadline& bound) {
  if (transfer_->Abandon()) {
    detail::WakeTransferWorker();
    Apply(detail::ConnectionFailure(TimedOutText(bound.seconds)));
  } else {
    TakeFinishedTransfer();  // it ended just as the bound passed
  }
}

void WebRequest::WaitForRequestsInFlight() {
  // A copy: applying an outcome runs no user code, but keep the walk independent of the list.
  const std::vector<std::weak_ptr<WebRequest>> now = InFlight();
  for (const auto& weak : now)
    if (auto request = weak.lock(); request && !request->isDone() && request->transfer_)
      request->WaitWithin(request->deadline_ ? *request->deadline_
                                             : Deadline{request->transfer_->startedAt(), Deadline::Sane(request->sentBound_)});
  ForgetFinished();
}

int WebRequest::InFlightCount() {
  ForgetFinished();
  return static_cast<int>(InFlight().size());
}

void WebRequest::TakeFinishedTransfer() {
  if (isDone() || !transfer_) return;
  if (auto outcome = transfer_->Take()) Apply(std::move(*outcome));
}

void WebRequest::Apply(detail::TransferOutcome&& outcome) {
  SettleWithCache(outcome);
  result_ = outcome.result;
  responseCode_ = outcome.responseCode;
  error_ = std::move(outcome.error);
  data_ = std::move(outcome.body);
  if (result_ != WebResult::Success) Log::Warning("GET " + url_ + " failed: " + error_);
}

}  // namespace engine
