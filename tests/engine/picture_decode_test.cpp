// Pictures decoded off the main thread: the texture lands at a drain of the main-thread queue,
// brought down to its fit; on the virtual clock the next frame waits for it, however long the
// decoder takes, so it lands at the same frame on any machine; a decode past its deadline ends
// as timed out, and one its owner dropped is not waited for.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/app/main_thread_queue.h"
#include "engine/render/picture_decode.h"
#include "engine/web/web_settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_pictures.h"

namespace {

using engine::Deadline;
using engine::PictureDecode;
using engine::WebSettings;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class PictureDecodeTest : public rescue::testing::EngineTest {
 protected:
  ~PictureDecodeTest() override { WebSettings::holdFramesWhileInFlight = false; }

  // Frames until `decode` is done, for at most 20 s of real time; waits for posted work between
  // frames rather than spinning.
  bool FramesUntilDone(const std::shared_ptr<PictureDecode>& decode) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!decode->isDone() && std::chrono::steady_clock::now() < giveUp) {
      engine::MainThreadQueue::Instance().WaitForWork(std::chrono::milliseconds(20));
      Frames(1);
    }
    return decode->isDone();
  }
};

TEST_F(PictureDecodeTest, TheTextureLandsOnTheMainThreadBroughtDownToItsFit) {
  auto decode = PictureDecode::Start(Bytes(rescue::testing::PngOf(400, 100, 0x20C040FF)), {"alpha", 150, 150},
                                     Deadline::FromNow(20));
  EXPECT_FALSE(decode->isDone()) << "Start returns before the picture is decoded";
  EXPECT_EQ(PictureDecode::InFlightCount(), 1);
  ASSERT_TRUE(FramesUntilDone(decode));
  ASSERT_NE(decode->texture(), nullptr) << decode->error();
  EXPECT_EQ(decode->texture()->name, "alpha");
  EXPECT_EQ(decode->texture()->width, 150);
  EXPECT_EQ(decode->texture()->height, 100);
  EXPECT_EQ(decode->texture()->sourceWidth, 400);
  EXPECT_EQ(decode->texture()->pixels.front(), 0x20C040FFu);
  EXPECT_EQ(PictureDecode::InFlightCount(), 0);
}

TEST_F(PictureDecodeTest, BytesThatAreNoPictureEndWithTheDecodersReason) {
  auto decode = PictureDecode::Start(Bytes("<html>moved</html>"), {"alpha", 0, 0}, Deadline::FromNow(20));
  ASSERT_TRUE(FramesUntilDone(decode));
  EXPECT_EQ(decode->texture(), nullptr);
  EXPECT_EQ(decode->error(), "not a PNG or JPEG picture (unknown image type)");
}

TEST_F(PictureDecodeTest, OnTheVirtualClockTheNextFrameWaitsForTheDecode) {
  WebSettings::holdFramesWhileInFlight = true;
  // Small or large, the picture is there at the next frame.
  for (const std::string& file : {rescue::testing::PngOf(8, 8, 0x112233FF), rescue::testing::NoisePng(1024, 1024)}) {
    auto decode = PictureDecode::Start(Bytes(file), {"p", 1040, 560}, Deadline::FromNow(30));
    Frames(1);
    ASSERT_TRUE(decode->isDone()) << file.size() << " bytes";
    EXPECT_NE(decode->texture(), nullptr) << decode->error();
  }
}

TEST_F(PictureDecodeTest, ADecodeStillRunningAtItsDeadlineEndsAsTimedOut) {
  WebSettings::holdFramesWhileInFlight = true;
  const auto big = Bytes(rescue::testing::NoisePng(1024, 1024));
  // The first keeps the decoding thread busy well past the second's deadline, which is now.
  auto busy = PictureDecode::Start(big, {"busy", 0, 0}, Deadline::FromNow(30));
  auto late = PictureDecode::Start(big, {"late", 0, 0}, Deadline::FromNow(0));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(late->EndIfPastDeadline());
  EXPECT_EQ(late->texture(), nullptr);
  EXPECT_EQ(late->error(), "Decoding timed out after 0 s");
  Frames(1);
  EXPECT_TRUE(busy->isDone());
  EXPECT_NE(busy->texture(), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20)) << "the given-up decode is not waited for";
}

TEST_F(PictureDecodeTest, ADecodeItsOwnerDroppedIsNotWaitedFor) {
  WebSettings::holdFramesWhileInFlight = true;
  { PictureDecode::Start(Bytes(rescue::testing::PngOf(8, 8, 0x112233FF)), {"p", 0, 0}, Deadline::FromNow(30)); }
  EXPECT_EQ(PictureDecode::InFlightCount(), 0);
  Frames(2);
}

}  // namespace
