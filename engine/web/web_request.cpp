#include "engine/web/web_request.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <exception>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/app/log.h"
#include "engine/app/main_thread_queue.h"
#include "engine/web/curl_worker.h"
#include "engine/web/transfer.h"
#include "engine/web/web_settings.h"

namespace engine {

namespace {

// Refused before any transfer, so no other scheme ever reaches curl; curl's own protocol
// list only has to guard the redirects.
bool HasWebScheme(std::string_view url) {
  const auto end = url.find("://");
  if (end == std::string_view::npos) return false;
  std::string scheme(url.substr(0, end));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https";
}

long Milliseconds(double seconds, double fallback) {
  if (!std::isfinite(seconds) || seconds <= 0) seconds = fallback;
  return static_cast<long>(std::clamp(std::ceil(seconds * 1000.0), 1.0, 86'400'000.0));
}

// WebSettings read now; values that would switch a limit off fall back to the defaults.
detail::TransferLimits CurrentLimits() {
  detail::TransferLimits limits;
  limits.maxRedirects = std::max(0L, WebSettings::maxRedirects);
  limits.maxBodyBytes = WebSettings::maxBodyBytes;
  limits.connectTimeoutMs = Milliseconds(WebSettings::connectTimeoutSeconds, 10);
  limits.totalTimeoutMs = Milliseconds(WebSettings::totalTimeoutSeconds, 60);
  return limits;
}

std::string FormatSeconds(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

}  // namespace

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
    std::weak_ptr<WebRequest> self = weak_from_this();
    auto handOver = [self] {
      MainThreadQueue::Instance().Post([self] {
        if (auto request = self.lock()) request->TakeFinishedTransfer();
      });
    };
    transfer_ = std::make_shared<detail::Transfer>(url_, CurrentLimits(), std::move(handOver));
    if (!HasWebScheme(url_)) {
      transfer_->Finish(detail::ConnectionFailure("Only http and https addresses can be requested: " + url_));
      return;
    }
    detail::StartTransfer(transfer_);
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
  const auto deadline = std::chrono::steady_clock::now() +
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
