// On the virtual clock a frame does not begin while a web request is in flight: a routine that
// awaits a download resumes on the next frame, however slow the server, and a server that never
// answers costs one bound of real time and no game time beyond that frame.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/app/main_thread_queue.h"
#include "engine/core/engine.h"
#include "engine/time/time.h"
#include "engine/web/web_request.h"
#include "engine/web/web_settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/loopback_server.h"

namespace {

using engine::Routine;
using engine::WebSettings;
using rescue::testing::LoopbackServer;

class Host : public engine::Component {};

class FrameHoldTest : public rescue::testing::EngineTest {
 protected:
  FrameHoldTest() {
    WebSettings::holdFramesWhileInFlight = true;
    engine.CreateScene("S", [this](engine::Scene& s) { host = &s.CreateObject("host").AddComponent<Host>(); });
  }
  ~FrameHoldTest() override {
    WebSettings::holdFramesWhileInFlight = false;
    WebSettings::blockingTimeoutSeconds = savedBound_;
  }

  // Starts a routine that sends a GET of `url`, awaits it, and notes the frame it resumed on.
  void Fetch(const std::string& url, std::optional<engine::Deadline> deadline = std::nullopt) {
    auto r = [](FrameHoldTest& t, std::string address, std::optional<engine::Deadline> bound) -> Routine {
      t.request = engine::WebRequest::Get(address);
      if (bound) t.request->SetDeadline(*bound);
      t.request->Send();
      co_await t.request;
      t.resumedOnFrame = engine::Time::frameCount();
      t.resumedAtGameTime = engine::Time::time();
    };
    host->StartRoutine(r(*this, url, deadline));
  }

  Host* host = nullptr;
  std::shared_ptr<engine::WebRequest> request;
  std::int64_t resumedOnFrame = -1;
  double resumedAtGameTime = -1;
  LoopbackServer server;

 private:
  double savedBound_ = WebSettings::blockingTimeoutSeconds;
};

TEST_F(FrameHoldTest, ARoutineAwaitingADownloadResumesOnTheNextFrame) {
  ASSERT_TRUE(server.ok());
  server.Set("/list.json", LoopbackServer::Body(R"({"Group1":["a"]})"));
  Frames(1);
  const std::int64_t sentOnFrame = engine::Time::frameCount();
  Fetch(server.Url("/list.json"));
  EXPECT_EQ(engine::WebRequest::InFlightCount(), 1);
  Frames(1);
  EXPECT_EQ(resumedOnFrame, sentOnFrame + 1);
  EXPECT_EQ(request->text(), R"({"Group1":["a"]})");
  EXPECT_EQ(engine::WebRequest::InFlightCount(), 0);
}

TEST_F(FrameHoldTest, ASilentServerHoldsTheFrameForOneBoundThenTheRequestTimesOut) {
  ASSERT_TRUE(server.ok());
  server.Set("/silent", LoopbackServer::Hang());
  WebSettings::blockingTimeoutSeconds = 0.3;
  Frames(1);
  const double gameTimeBefore = engine::Time::time();
  Fetch(server.Url("/silent"));
  Frames(1);
  ASSERT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_EQ(request->error(), "Request timed out after 0.3 s");
  EXPECT_NEAR(resumedAtGameTime - gameTimeBefore, kFrame, 1e-6) << "the wait cost no game time";
  server.Release();
}

TEST_F(FrameHoldTest, WithoutTheHoldTheFrameRunsOnWhileTheRequestIsOut) {
  ASSERT_TRUE(server.ok());
  server.Set("/silent", LoopbackServer::Hang());
  WebSettings::holdFramesWhileInFlight = false;
  Frames(1);
  Fetch(server.Url("/silent"));
  Frames(3);
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(resumedOnFrame, -1);
  server.Release();
}

TEST_F(FrameHoldTest, ARequestItsOwnerDroppedIsNotWaitedFor) {
  ASSERT_TRUE(server.ok());
  server.Set("/silent", LoopbackServer::Hang());
  WebSettings::blockingTimeoutSeconds = 30;
  {
    auto dropped = engine::WebRequest::Get(server.Url("/silent"));
    dropped->Send();
  }
  EXPECT_EQ(engine::WebRequest::InFlightCount(), 0);
  Frames(2);  // would take 30 s if the frame waited for it
  server.Release();
}

// ---------------------------------------------------------------- a deadline shared by requests

TEST_F(FrameHoldTest, RequestsSharingADeadlineHoldTheFramesForThatOneBoundInAll) {
  ASSERT_TRUE(server.ok());
  server.Set("/first", LoopbackServer::Hang());
  server.Set("/second", LoopbackServer::Hang());
  WebSettings::blockingTimeoutSeconds = 30;  // each request's own bound; the shared one is shorter
  const engine::Deadline shared = engine::Deadline::FromNow(0.3);
  Fetch(server.Url("/first"), shared);
  Frames(1);
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "Request timed out after 0.3 s");
  const auto firstFrames = std::chrono::steady_clock::now() - shared.start;
  EXPECT_GE(firstFrames, std::chrono::milliseconds(300));
  EXPECT_LT(firstFrames, std::chrono::seconds(10)) << "not the requests' own 30 s";

  // Sent past the deadline: it fails at once, and never reaches the server.
  Fetch(server.Url("/second"), shared);
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_EQ(request->error(), "Request timed out after 0.3 s");
  EXPECT_TRUE(LogHas("GET " + server.Url("/second") + " failed: Request timed out after 0.3 s"));
  Frames(1);
  EXPECT_EQ(server.Hits("/second"), 0);
  server.Release();
}

TEST_F(FrameHoldTest, WithoutTheHoldARoutineAwaitingARequestStillGivesUpAtItsDeadline) {
  ASSERT_TRUE(server.ok());
  server.Set("/silent", LoopbackServer::Hang());
  WebSettings::holdFramesWhileInFlight = false;
  WebSettings::blockingTimeoutSeconds = 30;
  Fetch(server.Url("/silent"), engine::Deadline::FromNow(0.2));
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (resumedOnFrame < 0 && std::chrono::steady_clock::now() < giveUp) {
    engine::MainThreadQueue::Instance().WaitForWork(std::chrono::milliseconds(20));
    Frames(1);
  }
  ASSERT_GE(resumedOnFrame, 0) << "the routine resumed";
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_EQ(request->error(), "Request timed out after 0.2 s");
  server.Release();
}

// The window's hook while a download holds the main thread: it runs again and again through the
// hold, and a window closed meanwhile ends the hold at once instead of after the bound.
class HeldWaitTest : public rescue::testing::EngineTest {
 protected:
  ~HeldWaitTest() override { WebSettings::whileHeld = nullptr; }
  LoopbackServer server;
};

TEST_F(HeldWaitTest, TheHookRunsThroughTheWholeHoldOfAServerThatNeverAnswers) {
  ASSERT_TRUE(server.ok());
  server.Set("/AdsMediation/x.json", LoopbackServer::Hang());
  int calls = 0;
  WebSettings::whileHeld = [&calls] {
    ++calls;
    return true;
  };
  auto request = engine::WebRequest::Get(server.Url("/AdsMediation/x.json"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(request->SendAndWait(0.5));
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_NE(request->error().find("timed out after 0.5 s"), std::string::npos) << request->error();
  EXPECT_GE(waited, 0.5);
  // About one call per slice of the hold; a loaded machine gives fewer, never none.
  EXPECT_GE(calls, 3);
  EXPECT_LE(calls, static_cast<int>(waited * 1000 / WebSettings::kHeldSliceMs) + 1);
}

TEST_F(HeldWaitTest, AWindowClosedDuringTheHoldEndsItAtOnce) {
  ASSERT_TRUE(server.ok());
  server.Set("/AdsMediation/x.json", LoopbackServer::Hang());
  server.Set("/KavoAnalytics/x.json", LoopbackServer::Hang());
  int calls = 0;
  WebSettings::whileHeld = [&calls] { return ++calls < 3; };  // closed at the third look
  auto ads = engine::WebRequest::Get(server.Url("/AdsMediation/x.json"));
  auto analytics = engine::WebRequest::Get(server.Url("/KavoAnalytics/x.json"));
  ads->Send();
  analytics->Send();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(ads->SendAndWait(60));
  EXPECT_TRUE(analytics->SendAndWait(60)) << "the second document does not hold a closed window either";
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(waited, 10) << "far less than one bound";
  for (const auto& request : {ads, analytics}) {
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), "Request given up: the app is closing");
  }
  EXPECT_EQ(calls, 4);
}

TEST_F(HeldWaitTest, AnAnswerThatArrivesDuringTheHoldIsTakenAsAlways) {
  ASSERT_TRUE(server.ok());
  server.Set("/AdsMediation/x.json", LoopbackServer::Body(R"({"AllEnabled": true})"));
  WebSettings::whileHeld = [] { return true; };
  auto request = engine::WebRequest::Get(server.Url("/AdsMediation/x.json"));
  EXPECT_TRUE(request->SendAndWait(30));
  EXPECT_FALSE(request->isNetworkError());
  EXPECT_EQ(request->text(), R"({"AllEnabled": true})");
}

}  // namespace
