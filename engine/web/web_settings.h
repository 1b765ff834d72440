#pragma once
// Limits every web request is held to. Read on the main thread when a request is sent, so a
// change applies to requests sent after it.
#include <cstddef>
#include <functional>

namespace engine {

struct WebSettings {
  // The bound SendAndWait() uses when the caller gives none.
  static inline double blockingTimeoutSeconds = 4.0;
  // Redirects followed before the request fails as a connection error.
  static inline long maxRedirects = 5;
  // A body beyond this many bytes cuts the transfer off as a connection error.
  static inline std::size_t maxBodyBytes = 8 * 1024 * 1024;
  static inline double connectTimeoutSeconds = 10;
  // The whole transfer, redirects included.
  static inline double totalTimeoutSeconds = 60;
  // On the virtual clock (headless runs): a frame does not start while a request is in flight,
  // each still bounded by blockingTimeoutSeconds or its own deadline
  // (WebRequest::WaitForRequestsInFlight), nor while a picture decode is, each bounded by its
  // deadline (PictureDecode::WaitForDecodesInFlight). Off in the window, where downloads and
  // decodes run beside the frames.
  static inline bool holdFramesWhileInFlight = false;
  // While a request holds the main thread (SendAndWait, and the headless hold above), called on
  // the main thread about every kHeldSliceMs: the window shows its picture and handles its own
  // events there, so it stays alive through a slow download. It must not run game code. When it
  // answers false (the window was closed) the wait ends at once as a network error. Unset: the
  // thread simply waits.
  static inline std::function<bool()> whileHeld;
  static constexpr int kHeldSliceMs = 30;
};

}  // namespace engine
