/*
 * Runs WebRequest against real loopback servers and checks how each kind of answer ends: its
 * result kind, code, body and error text. A request is finished in one of two ways, by Send
 * followed by drains of the MainThreadQueue, or by SendAndWait, which returns with the result
 * already applied; the table test puts each case through both. Routes supplies the scripted
 * answers, LoopbackServer serves them from its own thread, and the fixture restores the shared
 * WebSettings limits and drains the queue afterwards. The /hang route lets a test decide when an
 * answer arrives, for timeouts and for requests dropped midway.
 */
#include "engine/web/web_request.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/log.h"
#include "engine/app/main_thread_queue.h"
#include "engine/web/web_settings.h"
#include "tests/support/loopback_server.h"

namespace {

using engine::MainThreadQueue;
using engine::WebRequest;
using engine::WebResult;
using engine::WebSettings;

// The routes are sized around this: /exact sends 1024 bytes, /big 2048, and /big-chunked four
// pieces of 512, which pass the cap with the third piece.
constexpr std::size_t kTestBodyCap = 1024;

// Includes the zero byte and the values above 127, so a body cut at a NUL or altered as text would
// not compare equal.
std::string AllByteValues() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}


// Listens and never accepts, so a test can tell whether anything tried to connect.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // sin_port stays zero, so bind picks a free port.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 8);
    // getsockname reads the chosen port back in network byte order, hence the ntohs.
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~SilentListener() { ::close(fd_); }
  int port() const { return port_; }
  // The kernel completes a connection before the client can go on, so one attempted earlier is
  // waiting here by now.
  bool SomeoneConnected() {
    // The socket is non-blocking, so with nothing queued accept returns -1 at once instead of
    // stalling the test. A connection that is found is taken off the queue, so a second call would
    // not report it again.
    int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) return false;
    ::close(client);
    return true;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// What the loopback servers answer. /hang holds its answer until Release().
class Routes {
 public:
  void AddTo(httplib::Server& server) {
    server.Get("/ready", [](const httplib::Request&, httplib::Response& res) { res.set_content("ready", "text/plain"); });
    server.Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
      ++okHits;
      res.set_content("hello, rescue", "text/plain");
    });
    server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(AllByteValues(), "application/octet-stream");
    });
    server.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    server.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kTestBodyCap, 'x'), "text/plain");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(2 * kTestBodyCap, 'x'), "text/plain");
    });
    // No length announced: the cap has to be enforced while the body streams in.
    server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // The provider writes all four pieces in a single call and then marks the end. A write fails
      // once the client has hung up, and returning false then abandons the answer.
      res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        const std::string piece(512, 'x');
        for (int i = 0; i < 4; ++i)
          if (!sink.write(piece.data(), piece.size())) return false;
        sink.done();
        return true;
      });
    });
    server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // The number is the count of redirects still to come: /hop/2 leads to /hop/1, then to /hop/0,
    // which answers.
    server.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int left = std::stoi(req.matches[1]);
      if (left == 0) {
        res.set_content("arrived", "text/plain");
      } else {
        res.set_redirect("/hop/" + std::to_string(left - 1));
      }
    });
    server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
      // The count is raised under the lock before the wait, so WaitForHangRequest sees the request
      // while it is still held. The wait gives the mutex up meanwhile. released_ is not set back,
      // so /hang requests that come after Release are answered at once.
      std::unique_lock lock(mutex_);
      ++hangEntered_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
      res.set_content("too late", "text/plain");
    });
  }

  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    // One condition variable serves both the held handlers and a test in WaitForHangRequest, so
    // all waiters are woken and each checks its own predicate.
    changed_.notify_all();
  }

  // True once a /hang request has reached the server; false if none does within the guard.
  bool WaitForHangRequest() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return hangEntered_ > 0; });
  }

  // Atomic because a server thread raises it while the test thread reads it.
  std::atomic<int> okHits{0};

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int hangEntered_ = 0;
  bool released_ = false;
};

// A cpp-httplib server on 127.0.0.1 with an OS-picked port, served from its own thread.
template <typename Server>
class LoopbackServer {
 public:
  template <typename... Args>
  explicit LoopbackServer(Args&&... args) : server_(std::forward<Args>(args)...) {
    routes.AddTo(server_);
    // One request per connection: a connection kept alive by the client would hold stop() for
    // the server's whole keep-alive time.
    server_.set_keep_alive_max_count(1);
    // Binding happens here and not in the thread, so port() is valid as soon as the constructor
    // returns. A failed bind gives -1, which the fixture's check for a port above zero catches.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    routes.Release();  // a held handler would keep stop() from returning
    // stop() ends listen_after_bind, and that lets join() return. The join cannot be left out,
    // since destroying a thread that is still joinable terminates the program.
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }
  Server& server() { return server_; }

  // Declared before server_, so it is destroyed after it: the /ok and /hang handlers keep a
  // pointer to this object.
  Routes routes;

 private:
  Server server_;
  int port_ = 0;
  std::thread thread_;
};

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not expanded again. The searched text must not be empty, because an empty string is found at
// each position and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::AddSink(log);
    ASSERT_GT(http.port(), 0);
    // Stopping a server that has not reached its accept loop would leave it running, so wait
    // for a first answer.
    httplib::Client client("127.0.0.1", http.port());
    auto ready = client.Get("/ready");
    ASSERT_TRUE(ready && ready->status == 200);
  }

  void TearDown() override {
    WebSettings::maxBodyBytes = savedCap;
    WebSettings::maxRedirects = savedRedirects;
    // Runs hand-overs this test left in the queue while its log sink is still attached.
    MainThreadQueue::Instance().Drain();
    engine::Log::RemoveSink(log);
  }

  // The path brings its own leading slash. Url("") gives the bare server address that replaces
  // {http} in the table.
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(http.port()) + path; }

  // The game's way: wait for posted work, drain, until done; a guard turns a lost result into a
  // failure instead of a hang. A result may only appear inside a drain.
  static void AwaitByDraining(const std::shared_ptr<WebRequest>& request) {
    // 400 rounds of at most 50 ms each limit the waiting to about 20 s.
    for (int guard = 0; guard < 400 && !request->isDone(); ++guard) {
      MainThreadQueue::Instance().WaitForWork(std::chrono::milliseconds(50));
      ASSERT_FALSE(request->isDone()) << "the result arrived outside a drain";
      MainThreadQueue::Instance().Drain();
    }
    ASSERT_TRUE(request->isDone()) << "no result for " << request->url();
  }

  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
  LoopbackServer<httplib::Server> http;
  // Copied when the fixture is constructed, before a test body changes the limits, so TearDown can
  // restore them even after a failed assertion.
  const std::size_t savedCap = WebSettings::maxBodyBytes;
  const long savedRedirects = WebSettings::maxRedirects;
};

enum class Mode { SendThenDrain, SendAndWait };

struct Case {
  const char* name;
  // {http} is the loopback server, {closed} a port nobody listens on, {silent} one that never
  // accepts.
  std::string url;
  WebResult result;
  // Expected to be 0 for each ConnectionError, even where the server did send a status, as with a
  // body over the cap.
  long responseCode;
  std::string body;
  // A fragment the error must contain; an empty one asks just for some error text. Fragments such
  // as "onnect" leave out the first letter, so they match with or without a capital.
  std::string errorHas;
};

TEST_F(WebRequestTest, EndsEachKindOfAnswerAsItsResultKind) {
  // Both limits are tried from either side: /exact and /hop/5 just fit and succeed, while /big and
  // /hop/6 go over and fail.
  WebSettings::maxBodyBytes = kTestBodyCap;
  WebSettings::maxRedirects = 5;
  SilentListener silent;
  const std::string closed = std::to_string(rescue::testing::ClosedLoopbackPort());

  const std::vector<Case> cases = {
      {"text body", "{http}/ok", WebResult::Success, 200, "hello, rescue", ""},
      {"every byte value", "{http}/bytes", WebResult::Success, 200, AllByteValues(), ""},
      {"no content", "{http}/empty", WebResult::Success, 204, "", ""},
      {"scheme in capitals", "HTTP://127.0.0.1:{port}/ok", WebResult::Success, 200, "hello, rescue", ""},
      {"not found", "{http}/missing", WebResult::ProtocolError, 404, "no such page", "HTTP/1.1 404 Not Found"},
      {"server failure", "{http}/fail", WebResult::ProtocolError, 500, "broken", "500"},
      {"body exactly at the cap", "{http}/exact", WebResult::Success, 200, std::string(kTestBodyCap, 'x'), ""},
      {"body over the cap", "{http}/big", WebResult::ConnectionError, 0, "", "Body larger than 1024 bytes"},
      {"streamed body over the cap", "{http}/big-chunked", WebResult::ConnectionError, 0, "",
       "Body larger than 1024 bytes"},
      {"five redirects", "{http}/hop/5", WebResult::Success, 200, "arrived", ""},
      {"six redirects", "{http}/hop/6", WebResult::ConnectionError, 0, "", "redirect"},
      {"redirect loop", "{http}/loop", WebResult::ConnectionError, 0, "", "redirect"},
      {"redirect to a file", "{http}/to-file", WebResult::ConnectionError, 0, "", "rotocol"},
      {"refused", "http://127.0.0.1:{closed}/ok", WebResult::ConnectionError, 0, "", "onnect"},
      {"tls to a plain server", "https://127.0.0.1:{port}/ok", WebResult::ConnectionError, 0, "", ""},
      {"malformed address", "http://", WebResult::ConnectionError, 0, "", ""},
      {"file scheme", "file:///etc/passwd", WebResult::ConnectionError, 0, "", "Only http and https"},
      {"ftp scheme", "ftp://127.0.0.1:{silent}/ok", WebResult::ConnectionError, 0, "", "Only http and https"},
      {"no scheme", "127.0.0.1:{silent}/ok", WebResult::ConnectionError, 0, "", "Only http and https"},
  };

  for (Mode mode : {Mode::SendThenDrain, Mode::SendAndWait}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mode == Mode::SendThenDrain ? " (send, drain)" : " (send and wait)"));
      std::string url = Replace(c.url, "{http}", Url(""));
      url = Replace(url, "{port}", std::to_string(http.port()));
      url = Replace(url, "{closed}", closed);
      url = Replace(url, "{silent}", std::to_string(silent.port()));
      auto request = WebRequest::Get(url);
      EXPECT_FALSE(request->isDone());
      EXPECT_EQ(request->result(), WebResult::InProgress);

      if (mode == Mode::SendThenDrain) {
        request->Send();
        EXPECT_FALSE(request->isDone()) << "done before any drain";
        AwaitByDraining(request);
      } else {
        // True says that the request has ended, not that it succeeded; the failing rows expect it
        // as well.
        EXPECT_TRUE(request->SendAndWait(10.0));
      }
      // A failed ASSERT inside AwaitByDraining leaves that function alone, so an unfinished
      // request has to be stopped here too.
      ASSERT_TRUE(request->isDone());

      EXPECT_EQ(request->url(), url);
      EXPECT_EQ(request->result(), c.result) << request->error();
      EXPECT_EQ(request->isNetworkError(), c.result == WebResult::ConnectionError);
      EXPECT_EQ(request->isHttpError(), c.result == WebResult::ProtocolError);
      EXPECT_EQ(request->responseCode(), c.responseCode);
      EXPECT_EQ(request->text(), c.body);
      // Each char converts to its unsigned value, so the byte 0xFF compares as 255 even where char
      // is signed.
      EXPECT_EQ(request->data(), std::vector<std::uint8_t>(c.body.begin(), c.body.end()));
      if (c.result == WebResult::Success) {
        EXPECT_EQ(request->error(), "");
      } else {
        EXPECT_NE(request->error(), "");
        EXPECT_NE(request->error().find(c.errorHas), std::string::npos) << request->error();
        // A timeout is a ConnectionError too, so without this check a request that merely ran out
        // of time could pass in the rows that name no error fragment.
        EXPECT_EQ(request->error().find("timed out"), std::string::npos) << request->error();
      }

      // A result that was applied at once must not be applied again by the later hand-over.
      const std::string error = request->error();
      MainThreadQueue::Instance().Drain();
      EXPECT_EQ(request->result(), c.result);
      EXPECT_EQ(request->error(), error);
    }
  }
  EXPECT_FALSE(silent.SomeoneConnected()) << "a refused scheme still opened a connection";
}

TEST_F(WebRequestTest, BoundedWaitOnASilentServerTimesOutAndIgnoresTheLateAnswer) {
  auto request = WebRequest::Get(Url("/hang"));
  const auto start = std::chrono::steady_clock::now();
  // The server still holds its answer when this returns; the wait ends the request itself, with
  // the timeout as its result.
  EXPECT_TRUE(request->SendAndWait(0.3));
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  EXPECT_GE(waited, 0.3);
  // Half a second of slack covers scheduling delays, yet still catches a wait that runs on well
  // past its bound.
  EXPECT_LT(waited, 0.3 + 0.5);
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_EQ(request->error(), "Request timed out after 0.3 s");
  EXPECT_EQ(request->responseCode(), 0);
  EXPECT_TRUE(request->data().empty());

  // Let the server answer now, and run a whole other request through the same worker after it.
  http.routes.Release();
  auto next = WebRequest::Get(Url("/ok"));
  next->Send();
  AwaitByDraining(next);
  EXPECT_EQ(next->result(), WebResult::Success);
  // One more drain gives the late answer another chance to land; the timeout text and the empty
  // body must survive it.
  MainThreadQueue::Instance().Drain();
  EXPECT_EQ(request->error(), "Request timed out after 0.3 s");
  EXPECT_TRUE(request->data().empty());
}

TEST_F(WebRequestTest, RequestDroppedInFlightLeavesTheWorkerHealthy) {
  auto dropped = WebRequest::Get(Url("/hang"));
  dropped->Send();
  // Without this wait the request could be dropped before it was sent, and the test would not
  // cover one in flight.
  ASSERT_TRUE(http.routes.WaitForHangRequest());
  // Gives up the test's reference while the server still holds the answer, so the answer released
  // next arrives after its request was let go.
  dropped.reset();
  http.routes.Release();

  auto next = WebRequest::Get(Url("/ok"));
  next->Send();
  AwaitByDraining(next);
  EXPECT_EQ(next->text(), "hello, rescue");
  MainThreadQueue::Instance().Drain();
}

TEST_F(WebRequestTest, SecondSendIsLoggedAndChangesNothing) {
  auto request = WebRequest::Get(Url("/ok"));
  request->Send();
  request->Send();
  EXPECT_TRUE(log->Contains("already sent"));
  AwaitByDraining(request);
  EXPECT_EQ(request->text(), "hello, rescue");
  // A single hit shows that the second Send never reached the server.
  EXPECT_EQ(http.routes.okHits.load(), 1);
}

// Unlike a second Send, SendAndWait on a request already under way joins it: nothing is logged as
// a repeat, the server is hit once, and the result is there although this test never drains.
TEST_F(WebRequestTest, BoundedWaitAfterSendTakesTheResultWithoutADrain) {
  auto request = WebRequest::Get(Url("/ok"));
  request->Send();
  log->Mark();
  EXPECT_TRUE(request->SendAndWait(10.0));
  EXPECT_EQ(request->text(), "hello, rescue");
  EXPECT_FALSE(log->Contains("already sent"));
  EXPECT_EQ(http.routes.okHits.load(), 1);
}

TEST_F(WebRequestTest, FailedRequestsAreLogged) {
  auto request = WebRequest::Get(Url("/missing"));
  request->SendAndWait(10.0);
  // A 404 counts as a failure for logging, although the server answered; the entry has to contain
  // the full address.
  EXPECT_TRUE(log->Contains(Url("/missing")));
}

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
// A server with a self-signed certificate that nothing here trusts.
class UntrustedTlsServer {
 public:
  UntrustedTlsServer()
      : server_(std::make_unique<LoopbackServer<httplib::SSLServer>>(certificate_.certificateFile().c_str(),
                                                                     certificate_.keyFile().c_str())) {}
  LoopbackServer<httplib::SSLServer>& operator*() { return *server_; }
  // False when httplib could not set up its TLS context, for example from a certificate file it
  // cannot read.
  bool valid() { return server_ && server_->server().is_valid(); }

 private:
  // Declared before server_, because the constructor passes the certificate's file names on to it;
  // the certificate also outlives the server.
  rescue::testing::TestCertificate certificate_;
  std::unique_ptr<LoopbackServer<httplib::SSLServer>> server_;
};

TEST_F(WebRequestTest, UntrustedCertificateIsAConnectionError) {
  UntrustedTlsServer tls;
  ASSERT_TRUE(tls.valid());
  // The probe skips verification to show that the server does answer over TLS, so the failures
  // below are not down to a dead server. It asks for /ready, which leaves okHits at zero.
  httplib::SSLClient probe("127.0.0.1", (*tls).port());
  probe.enable_server_certificate_verification(false);
  auto ready = probe.Get("/ready");
  ASSERT_TRUE(ready && ready->status == 200) << "the TLS server did not come up";

  for (Mode mode : {Mode::SendThenDrain, Mode::SendAndWait}) {
    auto request = WebRequest::Get("https://127.0.0.1:" + std::to_string((*tls).port()) + "/ok");
    if (mode == Mode::SendThenDrain) {
      request->Send();
      AwaitByDraining(request);
    } else {
      request->SendAndWait(10.0);
    }
    EXPECT_TRUE(request->isNetworkError()) << request->error();
    EXPECT_TRUE(request->data().empty());
  }
  EXPECT_EQ((*tls).routes.okHits.load(), 0) << "a request went through to an untrusted server";
}
#endif

}  // namespace
