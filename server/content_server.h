#pragma once
// The configuration server: publishes a content folder read-only over HTTP or HTTPS (GET and
// HEAD; anything else 405), answers the two cross-promotion controller addresses, and writes one
// line per request ("GET /path 200 1234": method, target with its query, status, body bytes
// sent), with any control character in them written out so that a request cannot forge a line.
//
// Each connection has a thread of its own (see http/http_server.h for the deadlines that keep
// slow clients from holding anything but their own connection). Listen() binds; Run() serves
// until Stop(), which may come from any thread and ends all connections at once.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "server/content_folder.h"
#include "server/controller_answers.h"
#include "server/http/http_request.h"
#include "server/http/http_response.h"
#include "server/http/http_server.h"

namespace rescue::server {

class ContentServer {
 public:
  // Where it listens, TLS, and the connections' deadlines and cap: the serving core's own.
  using Settings = http::HttpServer::Settings;

  // Request lines go to `log`.
  ContentServer(ContentFolder folder, std::ostream& log);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Binds and listens; false with `error` set when it cannot (bad certificate, port taken).
  bool Listen(const Settings& settings, std::string& error);
  // The base address to give the game, e.g. "http://127.0.0.1:8080/". Valid after Listen().
  const std::string& url() const { return url_; }
  int port() const { return port_; }
  // Serves until Stop(). Returns false if serving failed.
  bool Run();
  // True while Run() serves.
  bool Running() const;
  void Stop();

 private:
  http::HttpResponse Handle(const http::HttpRequest& request);
  http::HttpResponse Controller(const http::HttpRequest& request, bool groups);
  void LogRequest(const http::HttpRequest& request, int status, std::uint64_t bodyBytes);

  ContentFolder folder_;
  ControllerAnswers answers_{folder_};
  std::ostream& log_;
  std::mutex logMutex_;
  std::unique_ptr<http::HttpServer> http_;
  std::string url_;
  int port_ = 0;
};

}  // namespace rescue::server
