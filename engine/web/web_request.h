#pragma once
// An HTTP(S) GET run in the background: a routine awaits it across frames (co_await request),
// or a caller that must hold the frame waits for it with a bound. Its state changes only on the
// main thread: a Send() result lands at a MainThreadQueue drain, a SendAndWait() result at once.
// Use it from the main thread only; hold it by the shared_ptr that Get() returns.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/deadline.h"
#include "engine/web/http_cache.h"
#include "engine/web/web_result.h"

namespace engine {

namespace detail {
class Transfer;
struct TransferOutcome;
struct Handover;
}  // namespace detail

class WebRequest : public std::enable_shared_from_this<WebRequest> {
  struct Key {
    explicit Key() = default;
  };

 public:
  // A GET of `url`, not sent yet. Only http and https addresses are ever fetched.
  static std::shared_ptr<WebRequest> Get(std::string url);

  WebRequest(Key, std::string url);
  // A request dropped while in flight cancels its transfer; the outcome is never read.
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Starts the transfer and returns at once (or takes over the WebPrefetch for the same
  // address). Requests to the configuration server follow its rules (ConfigServer). The request reads as done after the drain of
  // MainThreadQueue that follows the end of the transfer. A second call logs an error and does
  // nothing.
  void Send();
  // Bounds the request by `deadline` (shared with other requests of one job) instead of the
  // bound in force when it is sent: a frame held for it, SendAndWait and a routine awaiting it
  // all give up on it once the deadline passes, ending it as a connection error ("Request timed
  // out after N s", N the deadline's seconds). Sent past its deadline, it ends so at once,
  // without a transfer. Call before Send().
  void SetDeadline(const Deadline& deadline);
  // With a deadline that has passed while the request is in flight: abandons the transfer and
  // ends the request as timed out. Returns isDone(). A routine awaiting the request calls it on
  // every frame, so the deadline holds in the window too, where no frame waits for downloads.
  bool EndIfPastDeadline();
  // Lets the request use the current HttpCache (none while --no-cache is given): a kept answer
  // for the address goes out as a conditional GET (If-None-Match, If-Modified-Since), and a 304
  // reads as that kept answer, a success with status 200 and the kept body, exactly like a fresh
  // one. A fresh 200 replaces the kept answer, any other status drops it; a connection error
  // leaves it be and reads as a connection error, showing nothing kept. Call before Send().
  void UseHttpCache();

  // Sends (unless sent already) and blocks until the transfer ends or `boundSeconds` pass. On
  // time-out the request ends as a connection error ("Request timed out after N s") and the
  // transfer is abandoned. Returns isDone(); no drain is needed. A request that took over a
  // prefetch counts the bound from when the prefetch was sent; one with a deadline never waits
  // past it.
  bool SendAndWait(double boundSeconds);
  // As above, bounded by WebSettings::blockingTimeoutSeconds.
  bool SendAndWait();

  // Blocks until every request sent so far and still in flight is done, each bounded by its
  // deadline, or else by the SendAndWait bound in force when it was sent, counted from when its
  // transfer started (a request past its bound ends as a time-out there). The virtual clock calls it before each
  // frame when WebSettings::holdFramesWhileInFlight is on, so downloads take no game time.
  static void WaitForRequestsInFlight();
  // How many sent requests are still in flight (owned by someone and not done).
  static int InFlightCount();

  bool isDone() const { return result_ != WebResult::InProgress; }
  WebResult result() const { return result_; }
  bool isNetworkError() const { return result_ == WebResult::ConnectionError; }
  bool isHttpError() const { return result_ == WebResult::ProtocolError; }
  // Empty on success and while in progress.
  const std::string& error() const { return error_; }
  // The HTTP status of the final answer; 0 while in progress and after a connection error, since
  // whatever status came before the failure (a redirect, a cut-off body) is no answer to read.
  long responseCode() const { return responseCode_; }
  // The body of a success or a protocol error; empty after a connection error.
  const std::vector<std::uint8_t>& data() const { return data_; }
  // The body moved out, for a caller that hands it on (data() is empty afterwards).
  std::vector<std::uint8_t> TakeData() { return std::move(data_); }
  std::string text() const { return std::string(data_.begin(), data_.end()); }
  const std::string& url() const { return url_; }

 private:
  friend struct detail::Handover;
  void TakeFinishedTransfer();
  void Apply(detail::TransferOutcome&& outcome);
  // The If-None-Match / If-Modified-Since lines for the kept answer (kept_), if any.
  std::vector<std::string> ConditionalHeaders();
  // Turns a 304 into the kept answer and keeps, replaces or drops the entry by the status.
  void SettleWithCache(detail::TransferOutcome& outcome);
  // Waits for the transfer until `bound` passes; a time-out ends the request.
  bool WaitWithin(const Deadline& bound);
  // Ends the request as timed out after `bound`, abandoning its transfer.
  void EndAsTimedOut(const Deadline& bound);

  std::string url_;
  bool sent_ = false;
  WebResult result_ = WebResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::vector<std::uint8_t> data_;
  std::shared_ptr<detail::Transfer> transfer_;
  bool prefetched_ = false;  // the transfer was sent by WebPrefetch
  double sentBound_ = 0;     // WebSettings::blockingTimeoutSeconds when sent
  std::optional<Deadline> deadline_;
  bool useHttpCache_ = false;
  std::optional<CachedAnswer> kept_;  // the answer revalidated by this request
};

}  // namespace engine
