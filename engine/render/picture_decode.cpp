#include "engine/render/picture_decode.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/app/log.h"
#include "engine/app/main_thread_queue.h"
#include "engine/render/picture_loading.h"
#include "engine/render/picture_scaling.h"

namespace engine {

DecodedPicture DecodePicture(const std::vector<std::uint8_t>& bytes, const PictureFit& fit) {
  DecodedPicture out;
  try {
    auto texture = std::make_shared<Texture>();
    texture->name = fit.name;
    if (!LoadImage(*texture, bytes, out.error)) return out;
    ScaleDownToFit(*texture, fit.maxWidth, fit.maxHeight);
    out.texture = std::move(texture);
  } catch (const std::exception& e) {
    out.texture.reset();
    out.error = std::string("the picture does not decode (") + e.what() + ")";
  }
  return out;
}

namespace detail {

// One decode's state, shared by the PictureDecode that started it and the decoding thread.
// Whichever of Finish() and Abandon() comes first wins; the other does nothing.
class DecodeJob {
 public:
  DecodeJob(std::vector<std::uint8_t> bytes, PictureFit fit) : bytes_(std::move(bytes)), fit_(std::move(fit)) {}

  // The decoding thread's part: decode, publish, hand over. Skipped once abandoned.
  void Run() {
    if (abandoned()) return;
    DecodedPicture result = DecodePicture(bytes_, fit_);
    std::vector<std::uint8_t>().swap(bytes_);  // the file is no longer needed
    std::function<void()> handOver;
    {
      std::lock_guard lock(mutex_);
      if (abandoned_) return;
      outcome_ = std::move(result);
      finished_ = true;
      handOver = std::move(handOver_);
    }
    finishedSignal_.notify_all();
    if (handOver) handOver();
  }

  // Set once, on the main thread, before the job is queued.
  void OnFinished(std::function<void()> handOver) { handOver_ = std::move(handOver); }

  bool Abandon() {
    std::lock_guard lock(mutex_);
    if (finished_) return false;
    abandoned_ = true;
    return true;
  }
  bool abandoned() {
    std::lock_guard lock(mutex_);
    return abandoned_;
  }

  std::optional<DecodedPicture> Take() {
    std::lock_guard lock(mutex_);
    return TakeLocked();
  }
  std::optional<DecodedPicture> WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    finishedSignal_.wait_until(lock, deadline, [this] { return finished_; });
    return TakeLocked();
  }

 private:
  std::optional<DecodedPicture> TakeLocked() {
    if (!finished_ || taken_) return std::nullopt;
    taken_ = true;
    return std::move(outcome_);
  }

  std::vector<std::uint8_t> bytes_;  // decoding thread only, once queued
  const PictureFit fit_;
  std::function<void()> handOver_;

  std::mutex mutex_;
  std::condition_variable finishedSignal_;
  bool finished_ = false;
  bool taken_ = false;
  bool abandoned_ = false;
  DecodedPicture outcome_;
};

namespace {

// The one thread that decodes pictures, in the order they were started.
class DecodeWorker {
 public:
  static DecodeWorker& Instance() {
    static DecodeWorker worker;
    return worker;
  }

  DecodeWorker() {
    // Finished decodes post to the queue, so it must outlive this worker at exit: statics are
    // destroyed in the reverse order of their construction.
    MainThreadQueue::Instance();
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::exception& e) {
      Log::Error(std::string("The picture decoding thread could not be started; pictures decode on the main thread: ") + e.what());
    }
  }

  ~DecodeWorker() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    queued_.notify_all();
    thread_.join();
  }

  void Queue(std::shared_ptr<DecodeJob> job) {
    if (!thread_.joinable()) {
      job->Run();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    queued_.notify_all();
  }

 private:
  void Run() {
    for (;;) {
      std::shared_ptr<DecodeJob> job;
      {
        std::unique_lock lock(mutex_);
        queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Exiting: what is still queued is dropped, nobody is left to read it.
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job->Run();
    }
  }

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable queued_;
  bool stopping_ = false;
  std::deque<std::shared_ptr<DecodeJob>> jobs_;
};

}  // namespace
}  // namespace detail

namespace {

std::string FormatSeconds(double seconds) {
  std::ostringstream out;
  out << std::round(seconds * 1000.0) / 1000.0;
  return out.str();
}

// Started decodes that may still be in flight, for WaitForDecodesInFlight. Weak: a decode its
// owner dropped is no longer waited for.
std::vector<std::weak_ptr<PictureDecode>>& InFlight() {
  static std::vector<std::weak_ptr<PictureDecode>> decodes;
  return decodes;
}

void ForgetFinished() {
  std::erase_if(InFlight(), [](const std::weak_ptr<PictureDecode>& w) {
    auto d = w.lock();
    return !d || d->isDone();
  });
}

}  // namespace

std::shared_ptr<PictureDecode> PictureDecode::Start(std::vector<std::uint8_t> bytes, PictureFit fit, const Deadline& deadline) {
  auto decode = std::make_shared<PictureDecode>(Key{}, deadline);
  ForgetFinished();
  decode->job_ = std::make_shared<detail::DecodeJob>(std::move(bytes), std::move(fit));
  // Held weakly: a decode dropped by its owner is not kept alive for a result nobody reads.
  decode->job_->OnFinished([owner = std::weak_ptr<PictureDecode>(decode)] {
    MainThreadQueue::Instance().Post([owner] {
      if (auto d = owner.lock()) d->TakeFinishedJob();
    });
  });
  InFlight().push_back(decode);
  detail::DecodeWorker::Instance().Queue(decode->job_);
  return decode;
}

PictureDecode::PictureDecode(Key, const Deadline& deadline) : deadline_(deadline) {}

PictureDecode::~PictureDecode() {
  if (job_ && !done_) job_->Abandon();
}

bool PictureDecode::EndIfPastDeadline() {
  if (!done_ && deadline_.passed()) {
    TakeFinishedJob();  // it may have finished just before the look
    if (!done_) GiveUp();
  }
  return done_;
}

void PictureDecode::WaitForDecodesInFlight() {
  const std::vector<std::weak_ptr<PictureDecode>> now = InFlight();
  for (const auto& weak : now) {
    auto decode = weak.lock();
    if (!decode || decode->done_ || !decode->job_) continue;
    if (auto result = decode->job_->WaitUntil(decode->deadline_.at())) {
      decode->result_ = std::move(*result);
      decode->done_ = true;
    } else {
      decode->GiveUp();
    }
  }
  ForgetFinished();
}

int PictureDecode::InFlightCount() {
  ForgetFinished();
  return static_cast<int>(InFlight().size());
}

void PictureDecode::TakeFinishedJob() {
  if (done_ || !job_) return;
  if (auto result = job_->Take()) {
    result_ = std::move(*result);
    done_ = true;
  }
}

void PictureDecode::GiveUp() {
  if (job_->Abandon()) {
    result_ = {nullptr, "Decoding timed out after " + FormatSeconds(Deadline::Sane(deadline_.seconds)) + " s"};
    done_ = true;
  } else {
    TakeFinishedJob();  // it finished just as the deadline passed
  }
}

}  // namespace engine
