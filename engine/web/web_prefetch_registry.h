#pragma once
// The waiting prefetches, shared by WebPrefetch and WebRequest. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/web/transfer.h"

namespace engine {
class WebRequest;
}

namespace engine::detail {

// Who gets the outcome of a transfer once it lands on the main thread: set when a request
// sends (or takes over a prefetch), read in the hand-over posted to MainThreadQueue.
struct Handover {
  std::weak_ptr<WebRequest> owner;
  // The owner, if it is still alive, takes the finished transfer's outcome.
  void Deliver() const;
};

// A transfer's onFinished: posts Deliver() to MainThreadQueue.
std::function<void()> PostTo(std::shared_ptr<Handover> handover);

struct PrefetchedTransfer {
  std::shared_ptr<Transfer> transfer;
  std::shared_ptr<Handover> handover;
};

// The waiting prefetch for `url`, removed from the waiting ones; empty when there is none.
PrefetchedTransfer ClaimPrefetch(const std::string& url);

}  // namespace engine::detail
