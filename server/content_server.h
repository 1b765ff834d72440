#pragma once
// The configuration server: publishes a content folder read-only over HTTP or HTTPS (GET and
// HEAD; anything else 405), answers the two cross-promotion controller addresses, and writes one
// line per request ("GET /path 200 1234": method, path with its query, status, body bytes sent).
//
// Each connection is served by a pool thread and a client that stops sending gives up its
// thread after the read timeout, so one slow or stuck client never holds up the others.
// Listen() binds and starts accepting; Run() serves until Stop(), which may come from any thread.
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "server/content_folder.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace rescue::server {

class ContentServer {
 public:
  struct Settings {
    std::string bind = "127.0.0.1";
    int port = 0;  // 0: a free port
    std::string tlsCert;  // both set: HTTPS
    std::string tlsKey;
    int readTimeoutSeconds = 5;
  };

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
  void Handle(const httplib::Request& request, httplib::Response& response);
  void Controller(const httplib::Request& request, httplib::Response& response, bool groups);
  void LogRequest(const httplib::Request& request, const httplib::Response& response);

  ContentFolder folder_;
  std::ostream& log_;
  std::mutex logMutex_;
  std::unique_ptr<httplib::Server> http_;
  std::string url_;
  int port_ = 0;
};

}  // namespace rescue::server
