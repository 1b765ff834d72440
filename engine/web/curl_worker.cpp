/*
 * Runs transfers for other threads on one background thread. StartTransfer() queues a transfer
 * under mutex_ and wakes the thread. Run() takes the queue over, gives each transfer a CurlHandle
 * in active_, lets curl work and publishes results through Transfer::Finish(). Abandoned transfers
 * are dropped on each round, and WakeTransferWorker() only makes the next round come sooner.
 */
#include "engine/web/curl_worker.h"

#include <curl/curl.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/app/log.h"
#include "engine/app/main_thread_queue.h"
#include "engine/web/curl_handle.h"

namespace engine::detail {

namespace {

class CurlWorker;
// Lets WakeTransferWorker() reach the worker without Instance(), which would construct one just to
// wake it.
std::atomic<CurlWorker*> liveWorker{nullptr};

class CurlWorker {
 public:
  static CurlWorker& Instance() {
    static CurlWorker worker;
    return worker;
  }

  CurlWorker() {
    // Finished transfers post to the queue, so it must outlive this worker at exit: statics are
    // destroyed in the reverse order of their construction.
    MainThreadQueue::Instance();
    EnsureCurlGlobalInit();
    multi_ = curl_multi_init();
    if (!multi_) return;
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::exception&) {
      // A null multi_ stands for "no thread": Start() then fails transfers at once and the
      // destructor skips the join.
      curl_multi_cleanup(multi_);
      multi_ = nullptr;
      return;
    }
    liveWorker.store(this);
  }

  ~CurlWorker() {
    liveWorker.store(nullptr);
    if (!multi_) return;
    {
      // The flag is set before the wakeup, so the round that follows sees it. Without the wakeup
      // the join could wait out an idle poll of 5000 ms. multi_ is freed last because Run() uses
      // it until it returns.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
  }

  void Start(std::shared_ptr<Transfer> transfer) {
    if (!multi_) {
      transfer->Finish(ConnectionFailure("The web worker could not be started"));
      return;
    }
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(transfer));
    }
    // A wakeup sent while the worker is not polling makes its next poll return at once, so a
    // transfer queued just after the swap in Run() is not left waiting.
    curl_multi_wakeup(multi_);
  }

  void Wake() { curl_multi_wakeup(multi_); }

 private:
  // While transfers run, abandoned ones are looked for at least this often even unwoken.
  static constexpr int kBusyPollMs = 200;
  static constexpr int kIdlePollMs = 5000;

  void Run() {
    for (;;) {
      std::vector<std::shared_ptr<Transfer>> fresh;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        // Swapping keeps the lock short and lets Add() run without it: Add() may call Finish(),
        // whose callback could start another transfer and need mutex_ again.
        fresh.swap(incoming_);
      }
      for (auto& transfer : fresh) Add(std::move(transfer));
      try {
        DropAbandoned();
        int running = 0;
        curl_multi_perform(multi_, &running);
        CollectFinished();
      } catch (const std::exception& e) {
        FailAll(std::string("The web worker failed: ") + e.what());
      } catch (...) {
        FailAll("The web worker failed");
      }
      // Returns early on socket activity or a wakeup. The timeout follows active_ as this round
      // left it.
      curl_multi_poll(multi_, nullptr, 0, active_.empty() ? kIdlePollMs : kBusyPollMs, nullptr);
    }
    // Exiting: what is still running is dropped unreported, nobody is left to read it.
    for (auto& [easy, handle] : active_) curl_multi_remove_handle(multi_, easy);
    active_.clear();
  }

  void Add(std::shared_ptr<Transfer> transfer) {
    if (transfer->abandoned()) return;
    std::string failure;
    try {
      auto handle = CurlHandle::Create(transfer, failure);
      if (handle) {
        CURL* easy = handle->easy();
        // Stored before curl gets the handle, so an exception from emplace cannot leave curl
        // running a handle that active_ does not own.
        active_.emplace(easy, std::move(handle));
        if (CURLMcode code = curl_multi_add_handle(multi_, easy); code != CURLM_OK) {
          active_.erase(easy);
          failure = std::string("Could not start the transfer: ") + curl_multi_strerror(code);
        }
      }
    } catch (const std::exception& e) {
      failure = std::string("Could not start the transfer: ") + e.what();
    }
    // An empty failure means the transfer is now running and CollectFinished() will report it.
    if (!failure.empty()) transfer->Finish(ConnectionFailure(failure));
  }

  void DropAbandoned() {
    for (auto it = active_.begin(); it != active_.end();) {
      if (it->second->transfer()->abandoned()) {
        // The handle leaves the multi before erase() destroys its CurlHandle; the other removal
        // paths keep this order too.
        curl_multi_remove_handle(multi_, it->first);
        it = active_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The message dies with the handle's removal, so read it first.
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;
      auto it = active_.find(easy);
      if (it == active_.end()) continue;
      // Taken out of the map first, so the entry is gone whatever happens next; the local keeps
      // the handle alive until its outcome is published.
      std::unique_ptr<CurlHandle> handle = std::move(it->second);
      active_.erase(it);
      curl_multi_remove_handle(multi_, easy);
      TransferOutcome outcome;
      try {
        outcome = handle->Outcome(code);
      } catch (const std::exception& e) {
        outcome = ConnectionFailure(std::string("Could not read the answer: ") + e.what());
      }
      handle->transfer()->Finish(std::move(outcome));
    }
  }

  // Ends the running transfers but not the worker: transfers still in incoming_ are picked up by
  // the next round.
  void FailAll(const std::string& error) {
    Log::Error(error);
    for (auto& [easy, handle] : active_) {
      curl_multi_remove_handle(multi_, easy);
      handle->transfer()->Finish(ConnectionFailure(error));
    }
    active_.clear();
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<std::shared_ptr<Transfer>> incoming_;
  // Keyed by easy handle because that is how curl's messages name a finished transfer.
  std::unordered_map<CURL*, std::unique_ptr<CurlHandle>> active_;  // worker thread only
};

}  // namespace

void StartTransfer(std::shared_ptr<Transfer> transfer) {
  try {
    // Passed as a copy so that the handler below still has a transfer to finish.
    CurlWorker::Instance().Start(transfer);
  } catch (const std::exception& e) {
    transfer->Finish(ConnectionFailure(std::string("Could not start the transfer: ") + e.what()));
  }
}

void WakeTransferWorker() {
  if (CurlWorker* worker = liveWorker.load()) worker->Wake();
}

}  // namespace engine::detail
