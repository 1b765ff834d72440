/*
 * Checks that a download started ahead of need is handed to the first WebRequest for the same
 * address instead of being sent a second time. Each test starts prefetches, then creates requests
 * and compares what they receive with the loopback server's hit counts. Answers pass through the
 * shared MainThreadQueue, so a result shows up on a request at a drain or inside SendAndWait. The
 * prefetches, that queue and the ConfigServer settings outlive a test, so the fixture resets them
 * after each one.
 */
#include "engine/web/web_prefetch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/main_thread_queue.h"
#include "engine/web/config_server.h"
#include "engine/web/web_request.h"
#include "tests/support/loopback_server.h"

namespace {

using engine::MainThreadQueue;
using engine::WebPrefetch;
using engine::WebRequest;
using rescue::testing::LoopbackServer;

class WebPrefetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    server.Set("/a.json", LoopbackServer::Body("first"));
    server.Set("/b.json", LoopbackServer::Body("second"));
    server.Set("/hang-a.json", LoopbackServer::Hang());
    server.Set("/hang-b.json", LoopbackServer::Hang());
  }
  void TearDown() override {
    // The drop comes before the drain, so work this test left in the queue runs here and not
    // inside the next test.
    WebPrefetch::DropUnclaimed();
    engine::ConfigServer::baseUrl = savedBase;
    engine::ConfigServer::offline = savedOffline;
    MainThreadQueue::Instance().Drain();
  }

  LoopbackServer server;
  const std::string savedBase = engine::ConfigServer::baseUrl;
  const bool savedOffline = engine::ConfigServer::offline;
};

TEST_F(WebPrefetchTest, RequestTakesOverThePrefetchInsteadOfSendingAgain) {
  WebPrefetch::Start(server.Url("/a.json"));
  WebPrefetch::Start(server.Url("/a.json"));  // one is already waiting for that address
  EXPECT_EQ(WebPrefetch::Waiting(), 1);
  ASSERT_TRUE(server.WaitForHits("/a.json", 1));

  auto request = WebRequest::Get(server.Url("/a.json"));
  EXPECT_TRUE(request->SendAndWait(10.0));
  EXPECT_EQ(request->text(), "first") << request->error();
  EXPECT_EQ(WebPrefetch::Waiting(), 0);

  // Taken over once: the next request for the address is a request of its own.
  auto again = WebRequest::Get(server.Url("/a.json"));
  again->SendAndWait(10.0);
  EXPECT_EQ(again->text(), "first");
  // One hit from the prefetch and one from the second request; a take-over that sent again would
  // make it three.
  EXPECT_EQ(server.Hits("/a.json"), 2);
}

TEST_F(WebPrefetchTest, AnswerThatArrivedBeforeTheTakeOverStillLandsAtADrain) {
  WebPrefetch::Start(server.Url("/b.json"));
  ASSERT_TRUE(server.WaitForHits("/b.json", 1));
  // Let the answer reach the main thread's queue before anyone owns it.
  ASSERT_TRUE(MainThreadQueue::Instance().WaitForWork(std::chrono::seconds(10)));
  // No request exists yet, so this drain has to leave the answer with the prefetch for the request
  // created below.
  MainThreadQueue::Instance().Drain();

  auto request = WebRequest::Get(server.Url("/b.json"));
  request->Send();
  EXPECT_FALSE(request->isDone()) << "results only land at a drain";
  MainThreadQueue::Instance().Drain();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->text(), "second");
  EXPECT_EQ(server.Hits("/b.json"), 1);
}

TEST_F(WebPrefetchTest, DocumentsSentTogetherAreWaitedForSideBySide) {
  // Both are in flight before anyone waits, so the bounds run at the same time.
  WebPrefetch::Start(server.Url("/hang-a.json"));
  WebPrefetch::Start(server.Url("/hang-b.json"));
  ASSERT_TRUE(server.WaitForHits("/hang-a.json", 1));
  ASSERT_TRUE(server.WaitForHits("/hang-b.json", 1));

  auto a = WebRequest::Get(server.Url("/hang-a.json"));
  auto b = WebRequest::Get(server.Url("/hang-b.json"));
  EXPECT_TRUE(a->SendAndWait(0.2));
  EXPECT_TRUE(b->SendAndWait(0.2));
  for (const auto& request : {a, b}) {
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_NE(request->error().find("timed out after 0.2 s"), std::string::npos) << request->error();
  }
  // One hit each shows that the waits joined the prefetches already in flight.
  EXPECT_EQ(server.Hits("/hang-a.json"), 1);
  EXPECT_EQ(server.Hits("/hang-b.json"), 1);
}

TEST_F(WebPrefetchTest, DroppedPrefetchIsCancelledAndALaterRequestSendsAfresh) {
  WebPrefetch::Start(server.Url("/a.json"));
  // Hits are not counted in this test, because the cancelled prefetch may or may not have reached
  // the server.
  WebPrefetch::DropUnclaimed();
  EXPECT_EQ(WebPrefetch::Waiting(), 0);
  auto request = WebRequest::Get(server.Url("/a.json"));
  request->SendAndWait(10.0);
  EXPECT_EQ(request->text(), "first");
}

TEST_F(WebPrefetchTest, PrefetchFollowsTheConfigurationServerRules) {
  engine::ConfigServer::baseUrl = server.Url("/");
  engine::ConfigServer::offline = true;
  WebPrefetch::Start(engine::ConfigServer::Url("a.json"));
  auto request = WebRequest::Get(engine::ConfigServer::Url("a.json"));
  EXPECT_TRUE(request->SendAndWait(10.0));
  EXPECT_TRUE(request->isNetworkError());
  // The address points at a running server, so zero hits proves that offline stopped both the
  // prefetch and the request.
  EXPECT_EQ(server.Hits("/a.json"), 0);
}

}  // namespace
