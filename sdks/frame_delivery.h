#pragma once
// How the stand-in SDKs hand their notifications to the game: on the main thread, at the drain
// of engine::MainThreadQueue at the start of a frame (step 3 of the frame), once enough unscaled
// time has passed. Nothing is ever delivered from inside the call that schedules it, so a show
// or load returns before any of its notifications arrive, as with a real SDK.
//
// While deliveries are pending, one pump closure sits in MainThreadQueue and re-posts itself at
// each drain; when none are pending the queue is left alone.
#include <functional>

namespace sdks::detail {

// Runs `fn` at the first frame whose unscaled time is at least `unscaledSeconds` after the
// current frame's. Deliveries due at the same frame run in the order they were scheduled.
void DeliverAfter(double unscaledSeconds, std::function<void()> fn);
// At the next frame.
inline void DeliverNextFrame(std::function<void()> fn) { DeliverAfter(0, std::move(fn)); }
// Drops every pending delivery (a new run, or a test's fresh engine).
void ClearDeliveries();
int PendingDeliveries();

}  // namespace sdks::detail
