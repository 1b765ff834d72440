// The window's link opener when the desktop cannot open a link: the person is told on screen and
// in the log, whether the opener is missing or runs and fails.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/app/application.h"
#include "engine/app/main_thread_queue.h"
#include "engine/ui/notice.h"
#include "tests/support/engine_fixture.h"

namespace rescue::testing {
namespace {

constexpr const char* kLink = "https://play.google.com/store/apps/details?id=com.example.rescue";

class LinkOpenerTest : public EngineTest {
 protected:
  // Runs frames until the notice shows `text`, for at most a few seconds of wall time (the
  // opener is a real process reaped on its own thread).
  bool NoticeArrives(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      if (engine::Notice::Current() == text) return true;
      engine::MainThreadQueue::Instance().WaitForWork(std::chrono::milliseconds(50));
    }
    return false;
  }
};

TEST_F(LinkOpenerTest, AMissingOpenerIsToldAtOnce) {
  engine::XdgLinkOpener("rescue-test-no-such-opener").Open(kLink);
  EXPECT_EQ(engine::Notice::Current(), std::string("No browser found to open ") + kLink);
  EXPECT_TRUE(LogHas(std::string("No browser found to open ") + kLink));
  EXPECT_TRUE(LogHas("Could not start rescue-test-no-such-opener for"));
  RunSeconds(engine::Notice::kSeconds + 0.05);
  EXPECT_EQ(engine::Notice::Current(), "");
}

TEST_F(LinkOpenerTest, AnOpenerThatFindsNoBrowserIsToldOnTheMainThread) {
  // `false` stands for an xdg-open that finds no browser: it ends with a failure status.
  engine::XdgLinkOpener("false").Open(kLink);
  EXPECT_EQ(engine::Notice::Current(), "") << "the opener runs on; its end is not awaited";
  EXPECT_TRUE(NoticeArrives(std::string("No browser found to open ") + kLink));
}

}  // namespace
}  // namespace rescue::testing
