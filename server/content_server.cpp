/*
 * Routes each request by method and path to one of three answers: a refusal, a controller answer
 * looked up in a JSON document, or a file of the folder. Listen() has to come first, since it
 * creates the HTTP server and gives it two callbacks, one that produces the response and one that
 * logs the outcome. Run(), Running() and Stop() forward to that server and have no effect before
 * it exists. Threads that log at the same time take turns through a mutex.
 */
#include "server/content_server.h"

#include "engine/app/control_characters.h"
#include "server/file_answer.h"
#include "server/http/http_server.h"

namespace rescue::server {

namespace {

std::string HostForUrl(const std::string& bind) {
  if (bind == "0.0.0.0" || bind.empty()) return "127.0.0.1";
  if (bind == "::") return "[::1]";
  if (bind.find(':') != std::string::npos) return "[" + bind + "]";
  return bind;
}

// The dash keeps an empty method or target from leaving a gap that would shift the fields of the
// line.
std::string Shown(const std::string& text) { return text.empty() ? "-" : engine::ShowControlCharacters(text); }

}  // namespace

ContentServer::ContentServer(ContentFolder folder, std::ostream& log) : folder_(std::move(folder)), log_(log) {}

ContentServer::~ContentServer() { Stop(); }

bool ContentServer::Listen(const Settings& settings, std::string& error) {
  if (!folder_.ok()) {
    error = "the content folder does not exist";
    return false;
  }
  // Both callbacks hold `this`. It stays valid because the class can be neither copied nor moved,
  // and http_ is destroyed before the folder, answers and mutex they use.
  http_ = std::make_unique<http::HttpServer>([this](const http::HttpRequest& request) { return Handle(request); },
                                             [this](const http::HttpRequest& request, int status, std::uint64_t bytes) {
                                               LogRequest(request, status, bytes);
                                             });
  if (!http_->Listen(settings, error)) {
    // Without a server, Run() returns false after a failed Listen().
    http_.reset();
    return false;
  }
  port_ = http_->port();
  const bool tls = !settings.tlsCert.empty();
  url_ = std::string(tls ? "https" : "http") + "://" + HostForUrl(settings.bind) + ":" + std::to_string(port_) + "/";
  return true;
}

bool ContentServer::Run() { return http_ && http_->Run(); }

bool ContentServer::Running() const { return http_ && http_->Running(); }

void ContentServer::Stop() {
  if (http_) http_->Stop();
}

http::HttpResponse ContentServer::Handle(const http::HttpRequest& request) {
  // Only reading: every other method is refused before routing.
  if (request.method != "GET" && request.method != "HEAD") {
    http::HttpResponse refused = http::TextResponse(405, "text/plain", "only GET and HEAD\n");
    refused.Set("Allow", "GET, HEAD");
    return refused;
  }
  if (request.path == kGroupsPath) return Controller(request, true);
  if (request.path == kEnablePath) return Controller(request, false);
  // The path arrives decoded: "%2e%2e" is ".." by now, and the folder refuses it.
  std::optional<OpenedFile> file = request.path.size() > 1 ? folder_.Open(std::string_view(request.path).substr(1)) : std::nullopt;
  // A refused path, a missing file and a bare "/" get the same answer.
  if (!file) return http::TextResponse(404, "text/plain", "no such file\n");
  return FileAnswer(request, std::make_shared<const OpenedFile>(std::move(*file)), request.path);
}

http::HttpResponse ContentServer::Controller(const http::HttpRequest& request, bool groups) {
  const std::optional<std::string> id = http::QueryValue(request.query, "unique_identifier");
  http::HttpResponse response;
  if (!id || id->empty()) {
    response = http::TextResponse(400, "text/plain", "unique_identifier is missing\n");
  } else {
    const ControllerAnswer answer = groups ? answers_.Group(*id) : answers_.Enable(*id);
    // The game takes the body as the answer: no line end after it.
    response = http::TextResponse(answer.status, "text/plain; charset=utf-8", answer.status == 200 ? answer.body : answer.body + "\n");
  }
  // Set on errors too: a cached 404 could hide an identifier added since.
  response.Set("Cache-Control", "no-cache");
  return response;
}

void ContentServer::LogRequest(const http::HttpRequest& request, int status, std::uint64_t bodyBytes) {
  const std::string line = Shown(request.method) + ' ' + Shown(request.target) + ' ' + std::to_string(status) + ' ' +
                           std::to_string(request.method == "HEAD" ? 0 : bodyBytes);
  // The line is built before locking, so other threads wait only for the write.
  std::lock_guard lock(logMutex_);
  log_ << line << std::endl;
}

}  // namespace rescue::server
