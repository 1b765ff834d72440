#pragma once
// Pictures decoded off the main thread. A downloaded picture can keep a decoder busy for longer
// than a frame, so PictureDecode::Start hands the bytes to the one decoding thread and returns at
// once; the texture, brought down to the size it is drawn at, lands on the main thread at a
// MainThreadQueue drain, the way a web request's result does. A routine waits for it with
//   co_await Until([decode] { return decode->EndIfPastDeadline(); });
// Each decode has a deadline: past it the decode ends as failed ("Decoding timed out after N s")
// and whatever the thread makes of it later is dropped. On the virtual clock the frame waits for
// the decodes in flight, each up to its deadline (WaitForDecodesInFlight), so a picture arrives
// at the same frame on any machine. Start and read on the main thread only; hold a decode by the
// shared_ptr that Start returns. The thread starts with the first decode and is joined at exit,
// after the decode it is running, if any (the decoders bound their own work).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/time/deadline.h"

namespace engine {

namespace detail {
class DecodeJob;
}

// What to make of a picture file: the texture's name and the most it is kept at, each side on
// its own (picture_scaling.h; 0 leaves a side as the file has it).
struct PictureFit {
  std::string name;
  int maxWidth = 0, maxHeight = 0;
};

// A decoded picture: the texture, or none and why (the reasons of LoadImage).
struct DecodedPicture {
  std::shared_ptr<Texture> texture;
  std::string error;
};

// Decodes `bytes` (PNG or JPEG, within LoadImage's limits) and brings the result down to `fit`,
// on the calling thread. Any thread; never throws.
DecodedPicture DecodePicture(const std::vector<std::uint8_t>& bytes, const PictureFit& fit);

class PictureDecode : public std::enable_shared_from_this<PictureDecode> {
  struct Key {
    explicit Key() = default;
  };

 public:
  // Starts decoding `bytes` in the background, to be given up at `deadline`.
  static std::shared_ptr<PictureDecode> Start(std::vector<std::uint8_t> bytes, PictureFit fit, const Deadline& deadline);

  PictureDecode(Key, const Deadline& deadline);
  // A decode dropped while in flight is given up; the thread skips it if it has not begun.
  ~PictureDecode();
  PictureDecode(const PictureDecode&) = delete;
  PictureDecode& operator=(const PictureDecode&) = delete;

  // True once the result has landed on the main thread, or the decode was given up.
  bool isDone() const { return done_; }
  // The decoded texture once done; null when the picture did not decode (then error() says why).
  const std::shared_ptr<Texture>& texture() const { return result_.texture; }
  const std::string& error() const { return result_.error; }
  // Past its deadline and not done yet: gives the decode up. Returns isDone().
  bool EndIfPastDeadline();

  // Blocks until every decode still in flight is done, each at most up to its deadline (one past
  // it ends as timed out there). The virtual clock calls it before each frame, with
  // WebRequest::WaitForRequestsInFlight, when WebSettings::holdFramesWhileInFlight is on.
  static void WaitForDecodesInFlight();
  // How many started decodes are still in flight (owned by someone and not done).
  static int InFlightCount();

 private:
  void TakeFinishedJob();
  void GiveUp();

  Deadline deadline_;
  bool done_ = false;
  DecodedPicture result_;
  std::shared_ptr<detail::DecodeJob> job_;
};

}  // namespace engine
