// How the server treats connections: pipelined requests answered in order, the keep-alive
// rules, slow clients that must not lock others out, the deadline on request headers, silent
// connections, and the cap on live connections.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/server_fixture.h"

namespace {

using rescue::server::ContentServer;
using rescue::testing::ClientSocket;
using rescue::testing::HeaderOf;
using rescue::testing::RawGet;
using rescue::testing::RunningServer;
using rescue::testing::ScratchFolder;
using rescue::testing::SplitResponses;
using Clock = std::chrono::steady_clock;

// Builds a whole request. Each header line in `more` must end in its own "\r\n", because the last
// "\r\n" here is the blank line that closes the headers; with `more` empty it directly follows the
// Host line.
std::string Get(const std::string& target, const std::string& version = "HTTP/1.1", const std::string& more = "") {
  return "GET " + target + " " + version + "\r\nHost: 127.0.0.1\r\n" + more + "\r\n";
}

// Files "p/0.txt" ... with "answer 0" ..., so that each answer tells which request it is.
class ConnectionsTest : public ::testing::Test {
 protected:
  // googletest builds a fresh fixture for each test, so each one gets its own folder. The 100
  // files cover the largest pipelined batch below, and Target(i) names an existing file only for 0
  // to 99.
  ConnectionsTest() {
    for (int i = 0; i < 100; ++i) folder.Write("p/" + std::to_string(i) + ".txt", "answer " + std::to_string(i));
  }
  static std::string Target(int i) { return "/p/" + std::to_string(i) + ".txt"; }
  ScratchFolder folder;
};

TEST_F(ConnectionsTest, PipelinedRequestsAreAllAnsweredInOrder) {
  RunningServer server(folder.path());
  ASSERT_TRUE(server.ok());
  for (const int count : {2, 5, 100}) {
    std::string requests;
    // Only the last request asks to close (for a count of 2, the one with i = 1). That ends the
    // stream for ReadUntilClosed without cutting off earlier answers.
    for (int i = 0; i < count; ++i) requests += Get(Target(i), "HTTP/1.1", i + 1 == count ? "Connection: close\r\n" : "");
    ClientSocket client(server.port());
    ASSERT_TRUE(client.Send(requests));  // one write
    const auto answers = SplitResponses(client.ReadUntilClosed(20));
    // Fatal on a mismatch, since the loop below indexes answers by request number and back() needs
    // at least one.
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(count)) << count << " in one write";
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(answers[i].status, 200) << i << " of " << count;
      EXPECT_EQ(answers[i].body, "answer " + std::to_string(i)) << i << " of " << count;
    }
    EXPECT_EQ(HeaderOf(answers.back().headers, "Connection"), "close");
  }
}

TEST_F(ConnectionsTest, TheConnectionEndsWhereTheClientOrTheRequestSaysSo) {
  RunningServer server(folder.path());
  ASSERT_TRUE(server.ok());
  const struct {
    const char* what;
    std::string requests;
    // Zero-based positions of answers that carry no body, handed to SplitResponses. In the HEAD
    // case the second of three requests is the HEAD, hence {1}.
    std::vector<std::size_t> bodyless;
    std::vector<int> statuses;  // the answers given before the connection ends
  } cases[] = {
      {"HTTP/1.0 closes after one", Get(Target(0), "HTTP/1.0") + Get(Target(1), "HTTP/1.0"), {}, {200}},
      {"HTTP/1.0 with keep-alive stays",
       Get(Target(0), "HTTP/1.0", "Connection: keep-alive\r\n") + Get(Target(1), "HTTP/1.0"), {}, {200, 200}},
      {"close in the middle", Get(Target(0)) + Get(Target(1), "HTTP/1.1", "Connection: close\r\n") + Get(Target(2)), {}, {200, 200}},
      {"HEAD between GETs",
       Get(Target(0)) + "HEAD " + Target(1) + " HTTP/1.1\r\n\r\n" + Get(Target(2), "HTTP/1.1", "Connection: close\r\n"), {1},
       {200, 200, 200}},
      {"a body is never read: its connection ends",
       Get(Target(0)) + "POST /p/1.txt HTTP/1.1\r\nContent-Length: 5\r\n\r\nGET /" + Get(Target(2)), {}, {200, 405}},
      {"a malformed request ends it", Get(Target(0)) + "NONSENSE\r\n\r\n" + Get(Target(2)), {}, {200, 400}},
      {"missing files keep it", Get("/nothing") + Get(Target(1), "HTTP/1.1", "Connection: close\r\n"), {}, {404, 200}},
  };
  for (const auto& c : cases) {
    ClientSocket client(server.port());
    ASSERT_TRUE(client.Send(c.requests));
    const auto answers = SplitResponses(client.ReadUntilClosed(10), c.bodyless);
    std::vector<int> statuses;
    for (const auto& answer : answers) statuses.push_back(answer.status);
    // Comparing whole lists catches surplus answers as well as missing ones. In the POST case the
    // five body bytes "GET /" run straight into the next request, so a server that carried on
    // after its 405 would add a third status.
    EXPECT_EQ(statuses, c.statuses) << c.what;
    // The check above does not stop the test, and back() on an empty vector is undefined.
    if (!answers.empty()) {
      EXPECT_EQ(HeaderOf(answers.back().headers, "Connection"), "close") << c.what;
    }
  }
}

// Clients that send a byte of their headers every so often, all from one thread: each waits
// for a tenth of a second for the server to answer it before it sends its next byte.
class SlowClients {
 public:
  // The eventfd starts at zero, so it is not readable until the destructor writes to it. Every
  // client is connected and has sent its opening lines before the thread starts, so clients_ is
  // complete by the time the thread walks it. The blank line is left out, which keeps each request
  // unfinished.
  SlowClients(int port, int count) : stop_(eventfd(0, 0)) {
    for (int i = 0; i < count; ++i) {
      clients_.push_back(std::make_unique<ClientSocket>(port));
      clients_.back()->Send("GET /p/0.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    thread_ = std::thread([this] {
      for (;;) {
        // The bytes pile up in one header line that never ends. A failed send is ignored, as the
        // server may already have closed that connection.
        for (auto& client : clients_) client->Send("x");
        pollfd p{stop_, POLLIN, 0};
        // The poll watches only stop_, so it is both the pause between rounds and the stop signal:
        // 0 means 100 ms passed and another round follows, anything else ends the thread.
        if (poll(&p, 1, 100) != 0) return;
      }
    });
  }
  ~SlowClients() {
    const std::uint64_t one = 1;
    // An eventfd takes an 8-byte value; a nonzero one makes it readable and wakes the poll at
    // once.
    [[maybe_unused]] const ssize_t n = write(stop_, &one, sizeof one);
    // Joining comes before close so that the thread never polls a closed descriptor, and before
    // the members go, since the thread still uses clients_.
    thread_.join();
    close(stop_);
  }
  std::vector<std::unique_ptr<ClientSocket>>& clients() { return clients_; }

 private:
  int stop_;
  std::vector<std::unique_ptr<ClientSocket>> clients_;
  std::thread thread_;
};

TEST_F(ConnectionsTest, TwoHundredSlowClientsDoNotLockOthersOut) {
  RunningServer server(folder.path());
  ASSERT_TRUE(server.ok());
  // Declared after the server, so it is destroyed first and its thread has ended before the server
  // goes away.
  SlowClients slow(server.port(), 200);
  constexpr int kProbes = 40;
  int inTime = 0;
  for (int i = 0; i < kProbes; ++i) {
    const auto start = Clock::now();
    const auto answer = RawGet(server.port(), "GET", Target(i));
    if (answer.status == 200 && answer.body == "answer " + std::to_string(i) && Clock::now() - start < std::chrono::seconds(1)) ++inTime;
  }
  RecordProperty("probes_in_time", inTime);
  // Whole-number form of 95 percent: 38 of 40 gives 3800 against 3800 and passes, 37 gives 3700
  // and fails, so two probes may miss.
  EXPECT_GE(inTime * 100, kProbes * 95) << inTime << " of " << kProbes << " probes answered within 1 s";
}

TEST_F(ConnectionsTest, HeadersThatTrickleInPastTheirDeadlineAreCutOff) {
  ContentServer::Settings settings;
  settings.idleTimeout = std::chrono::seconds(60);  // each byte comes well within it: only the deadline can end this
  settings.headerDeadline = std::chrono::milliseconds(300);
  RunningServer server(folder.path(), settings);
  ASSERT_TRUE(server.ok());
  ClientSocket client(server.port());
  const auto start = Clock::now();
  ASSERT_TRUE(client.Send("GET /p/0.txt HTTP/1.1\r\n"));
  bool answered = false;
  while (!answered && Clock::now() - start < std::chrono::seconds(10)) {
    client.Send("X");
    // The wait also sets the pace, about one byte every 50 ms, far inside the idle timeout.
    answered = client.AnswersWithin(0.05);
  }
  const auto took = Clock::now() - start;
  ASSERT_TRUE(answered) << "still waiting on the headers after 10 s";
  // A cut-off that comes too early fails too.
  EXPECT_GE(took, std::chrono::milliseconds(300));
  const auto answers = SplitResponses(client.ReadUntilClosed(5));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].status, 408);
  EXPECT_EQ(server.StopAndTakeLog(), "GET /p/0.txt 408 30\n");
}

TEST_F(ConnectionsTest, AConnectionThatSaysNothingIsClosedSilently) {
  RunningServer server(folder.path(), 1);
  ASSERT_TRUE(server.ok());
  ClientSocket client(server.port());
  // A bare close has to count as an answer here, because the next check expects no bytes at all.
  ASSERT_TRUE(client.AnswersWithin(10)) << "never closed";
  EXPECT_EQ(client.ReadUntilClosed(5), "");
  EXPECT_EQ(server.StopAndTakeLog(), "");
}

TEST_F(ConnectionsTest, ConnectionsPastTheCapAreAnsweredBusyUntilOneEnds) {
  ContentServer::Settings settings;
  settings.maxConnections = 4;
  RunningServer server(folder.path(), settings);
  ASSERT_TRUE(server.ok());
  std::vector<std::unique_ptr<ClientSocket>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<ClientSocket>(server.port()));
    // With no blank line the request stays incomplete, so each connection keeps its slot while the
    // server waits for the rest.
    ASSERT_TRUE(held.back()->Send("GET /p/0.txt HTTP/1.1\r\n"));
  }
  const auto busy = RawGet(server.port(), "GET", Target(1));
  EXPECT_EQ(busy.status, 503);
  EXPECT_EQ(busy.body, "too many connections\n");
  // Destroys one client socket, leaving three of the four slots taken.
  held.pop_back();
  // The slot frees once the server has seen the connection end.
  int status = 0;
  // Tries again until a 200 arrives, because a probe may still get 503 before the slot is free;
  // ten seconds bounds the loop.
  for (const auto start = Clock::now(); status != 200 && Clock::now() - start < std::chrono::seconds(10);)
    status = RawGet(server.port(), "GET", Target(1)).status;
  EXPECT_EQ(status, 200);
}

TEST_F(ConnectionsTest, StopEndsConnectionsWhateverTheirClientsDo) {
  ContentServer::Settings settings;
  // Both limits lie far beyond the length of the test, so neither can be what ends the
  // connections.
  settings.idleTimeout = std::chrono::seconds(60);
  settings.headerDeadline = std::chrono::seconds(60);
  RunningServer server(folder.path(), settings);
  ASSERT_TRUE(server.ok());
  SlowClients slow(server.port(), 20);
  ClientSocket keptAlive(server.port());
  ASSERT_TRUE(keptAlive.Send(Get(Target(0))));
  // The request did not ask to close, so this read runs out its half second and takes the one
  // answer. With that drained, the empty read at the end shows that stopping sent nothing more.
  ASSERT_EQ(SplitResponses(keptAlive.ReadUntilClosed(0.5)).size(), 1u);
  server.StopAndTakeLog();  // returns only once every connection has ended
  EXPECT_TRUE(keptAlive.AnswersWithin(1));
  EXPECT_EQ(keptAlive.ReadUntilClosed(1), "") << "closed, nothing more sent";
}

}  // namespace
