#pragma once
// A real HTTP or HTTPS server on 127.0.0.1 with a port the OS picks, served from its own
// threads, for tests of code that downloads. Each path answers from a table the test fills;
// a path marked `hang` takes the request and holds its answer until Release() or the server's
// end, which is how a server that accepts and never answers looks to the client. An answer can
// also go wrong after its headers: stall, stop short of its announced length, or run to 100 MB.
#include <httplib.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace rescue::testing {

class LoopbackServer {
 public:
  // How the body goes out once the headers have.
  enum class Delivery {
    Whole,             // all of it
    HeadersThenStall,  // the headers announce the body, then nothing until Release()
    Truncated,         // the headers announce twice the body; half of that is sent, then the end
    Repeated,          // `body` over and over, `repeatedBytes` in all
  };
  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::string redirect;  // a Location to send with status 302 instead of a body
    bool hang = false;
    Delivery delivery = Delivery::Whole;
    std::size_t repeatedBytes = 0;
    // Validators sent with a Whole answer; a request that names them (If-None-Match, else
    // If-Modified-Since) gets 304 with no body.
    std::string etag;
    std::string lastModified;
  };
  static Answer Body(std::string body, int status = 200) { return Answer{status, std::move(body), "application/json", "", false, Delivery::Whole, 0, "", ""}; }
  static Answer Hang() { return Answer{200, "too late", "application/json", "", true, Delivery::Whole, 0, "", ""}; }
  static Answer Redirect(std::string location) { return Answer{302, "", "text/plain", std::move(location), false, Delivery::Whole, 0, "", ""}; }
  static Answer Delivered(std::string body, Delivery delivery, std::size_t repeatedBytes = 0) {
    Answer a = Body(std::move(body));
    a.delivery = delivery;
    a.repeatedBytes = repeatedBytes;
    return a;
  }

  // Plain http.
  LoopbackServer();
  // https with the given certificate and key (PEM files).
  LoopbackServer(const std::string& certificateFile, const std::string& keyFile);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // True once the server accepts; a test should ASSERT it before use.
  bool ok() const { return ok_; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT" + path (https for the TLS server).
  std::string Url(const std::string& path) const;

  // Paths without an answer get 404 "no such file".
  void Set(const std::string& path, Answer answer);
  // Requests that reached `path` so far.
  int Hits(const std::string& path) const;
  // The query value `key` of the last request that reached `path`; empty when none had it.
  std::string LastQueryValue(const std::string& path, const std::string& key) const;
  // The header `name` of the last request that reached `path`; empty when it had none.
  std::string LastHeader(const std::string& path, const std::string& name) const;
  // Answers 304 Not Modified so far, to any path.
  int NotModifiedCount() const;
  // Bytes of every answer so far: status line, headers and body as they went out.
  std::size_t BytesSent() const;
  // Requests of any path so far (the server's own readiness probe not counted).
  int TotalHits() const;
  // Waits (at most 10 s, a guard against a lost request) until `path` has had `n` requests.
  bool WaitForHits(const std::string& path, int n);
  // Lets the held answers go.
  void Release();

 private:
  void Serve(const httplib::Request& request, httplib::Response& response);
  void Deliver(const Answer& answer, httplib::Response& response);
  void Begin();

  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  bool ok_ = false;
  int port_ = 0;
  std::thread thread_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> hits_;
  std::map<std::string, httplib::Params> lastParams_;
  std::map<std::string, httplib::Headers> lastHeaders_;
  int notModified_ = 0;
  int totalHits_ = 0;
  std::size_t bytesSent_ = 0;
  bool released_ = false;
};

// A port on 127.0.0.1 that was free a moment ago and has nothing listening on it now: a
// connection to it is refused.
int ClosedLoopbackPort();

// A self-signed certificate for 127.0.0.1 that may sign itself, written to a temporary folder:
// trusted as a certificate authority it lets a client verify the TLS LoopbackServer.
class TestCertificate {
 public:
  TestCertificate();
  ~TestCertificate();
  const std::string& certificateFile() const { return certificate_; }
  const std::string& keyFile() const { return key_; }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::string certificate_;
  std::string key_;
};

}  // namespace rescue::testing
