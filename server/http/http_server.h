#pragma once
// The HTTP/1.1 server under the configuration server: a thread per connection, so a client that
// is slow or stuck holds only its own connection, with every wait on a client bounded.
//
// A connection answers its requests one after another, pipelined ones included, in the order
// they came, and stays open between them (HTTP/1.1 unless "Connection: close"; HTTP/1.0 only
// with "Connection: keep-alive"). A request's head must be complete within `headerDeadline` of
// its first byte (408 otherwise), and a connection that sends nothing for `idleTimeout` is
// closed. Past `maxConnections` live connections a new one is answered 503 and closed.
//
// Listen() binds; Run() accepts and serves until Stop(), which may come from any thread (also
// before Run()) and ends every connection at once, whatever its client is doing. Run() returns
// only when every connection thread has ended. Request bodies are never read: a request that
// announces one is answered and its connection closed.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/http/http_request.h"
#include "server/http/http_response.h"

using SSL_CTX = struct ssl_ctx_st;

namespace rescue::server::http {

class Transport;

class HttpServer {
 public:
  struct Settings {
    std::string bind = "127.0.0.1";
    int port = 0;  // 0: a free port
    std::string tlsCert;  // both set: HTTPS
    std::string tlsKey;
    std::chrono::milliseconds idleTimeout{5000};  // silence before a connection is closed; also how long a write may make no progress
    std::chrono::milliseconds headerDeadline{10000};  // from a request's first byte to its blank line
    std::size_t maxConnections = 1024;  // more are answered 503
  };
  // Called on a connection's thread, for every well-formed request; answers must not depend on
  // the order in which connections are served.
  using Handler = std::function<HttpResponse(const HttpRequest&)>;
  // Called once per answer sent, with the body bytes sent; `request` holds as much as could be
  // read (method and target may be empty for a request that never formed).
  using Answered = std::function<void(const HttpRequest& request, int status, std::uint64_t bodyBytes)>;

  HttpServer(Handler handler, Answered answered);
  ~HttpServer();  // after Run() has returned, or when it never ran
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; false with `error` set when it cannot (bad certificate, port taken).
  bool Listen(const Settings& settings, std::string& error);
  int port() const { return port_; }
  bool Run();
  bool Running() const { return running_; }
  void Stop();

 private:
  struct Live {
    int fd = -1;  // -1 once the connection has closed its socket
    std::thread thread;
  };

  void Admit(int fd);
  void Serve(std::uint64_t id, int fd);
  void ServeRequests(Transport& transport);
  bool Send(Transport& transport, const HttpRequest& request, HttpResponse& response, std::uint64_t& bodyBytes);
  void Reap();
  void Wake();

  Handler handler_;
  Answered answered_;
  Settings settings_;
  std::shared_ptr<SSL_CTX> tls_;
  int listenFd_ = -1;
  int wakeFd_ = -1;  // an eventfd: Stop() and ending connections wake the accepting loop
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> running_{false};

  std::mutex liveMutex_;
  std::map<std::uint64_t, Live> live_;
  std::vector<std::uint64_t> ended_;  // threads that have finished, to be joined
  std::uint64_t nextId_ = 0;
};

}  // namespace rescue::server::http
