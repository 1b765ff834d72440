#include "sdks/frame_delivery.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/app/main_thread_queue.h"
#include "engine/time/time.h"

namespace sdks::detail {

namespace {

// Unscaled time accumulates frame by frame in floating point: a delivery that is due "now"
// must not slip a frame on rounding.
constexpr double kTolerance = 1e-6;

struct Delivery {
  double due;
  std::uint64_t order;
  std::function<void()> fn;
};

struct Pump {
  std::vector<Delivery> pending;
  std::uint64_t nextOrder = 0;
  std::uint64_t generation = 0;  // a pump posted before ClearDeliveries() finds it changed
  bool posted = false;
};

Pump& P() {
  static Pump pump;
  return pump;
}

void PostPump();

void RunDue(std::uint64_t generation) {
  Pump& p = P();
  if (generation != p.generation) return;
  p.posted = false;
  const double now = engine::Time::unscaledTime() + kTolerance;
  std::vector<Delivery> due;
  for (auto it = p.pending.begin(); it != p.pending.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = p.pending.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Delivery& a, const Delivery& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Delivery& d : due) {
    if (generation != p.generation) return;  // a delivery started over
    d.fn();
  }
  if (!p.pending.empty()) PostPump();
}

void PostPump() {
  Pump& p = P();
  if (p.posted) return;
  p.posted = true;
  const std::uint64_t generation = p.generation;
  engine::MainThreadQueue::Instance().Post([generation] { RunDue(generation); });
}

}  // namespace

void DeliverAfter(double unscaledSeconds, std::function<void()> fn) {
  Pump& p = P();
  // Work posted while the queue drains waits for the next drain, so even a delivery due at
  // once arrives on a later frame.
  p.pending.push_back({engine::Time::unscaledTime() + std::max(0.0, unscaledSeconds), p.nextOrder++, std::move(fn)});
  PostPump();
}

void ClearDeliveries() {
  Pump& p = P();
  p.pending.clear();
  ++p.generation;
  p.posted = false;
}

int PendingDeliveries() { return static_cast<int>(P().pending.size()); }

}  // namespace sdks::detail
