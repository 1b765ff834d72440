#pragma once
// Requests put in flight ahead of the frame that will wait for them. Two documents that each
// hold the first frame with a bound would otherwise hold it for two bounds one after the other;
// sent together at start-up, they are waited for side by side.
//
// A WebRequest for the same address that is sent later takes over the waiting transfer (once)
// instead of sending a new one, and its SendAndWait bound counts from when the prefetch was
// sent. Prefetched requests obey the same rules as any other (ConfigServer's included).
// Main thread only.
#include <string>

namespace engine {

struct WebPrefetch {
  // Sends a GET of `url` now, unless one is already waiting for that address.
  static void Start(const std::string& url);
  // Cancels the prefetches nobody took over, e.g. once the first frames have run.
  static void DropUnclaimed();
  // How many prefetches are waiting to be taken over.
  static int Waiting();
};

}  // namespace engine
