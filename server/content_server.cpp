#include "server/content_server.h"

#include <httplib.h>

#include "server/controller_answers.h"

namespace rescue::server {

namespace {

std::string HostForUrl(const std::string& bind) {
  if (bind == "0.0.0.0" || bind.empty()) return "127.0.0.1";
  if (bind == "::") return "[::1]";
  if (bind.find(':') != std::string::npos) return "[" + bind + "]";
  return bind;
}

}  // namespace

ContentServer::ContentServer(ContentFolder folder, std::ostream& log) : folder_(std::move(folder)), log_(log) {}

ContentServer::~ContentServer() { Stop(); }

bool ContentServer::Listen(const Settings& settings, std::string& error) {
  if (!folder_.ok()) {
    error = "the content folder does not exist";
    return false;
  }
  const bool tls = !settings.tlsCert.empty();
  if (tls) {
    auto server = std::make_unique<httplib::SSLServer>(settings.tlsCert.c_str(), settings.tlsKey.c_str());
    if (!server->is_valid()) {
      error = "cannot use the certificate " + settings.tlsCert + " with the key " + settings.tlsKey;
      return false;
    }
    http_ = std::move(server);
  } else {
    http_ = std::make_unique<httplib::Server>();
  }
  http_->set_read_timeout(settings.readTimeoutSeconds, 0);
  http_->set_write_timeout(settings.readTimeoutSeconds, 0);
  http_->set_keep_alive_timeout(settings.readTimeoutSeconds);

  // Only reading: every other method is refused before routing.
  http_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    if (request.method == "GET" || request.method == "HEAD") return httplib::Server::HandlerResponse::Unhandled;
    response.status = 405;
    response.set_header("Allow", "GET, HEAD");
    response.set_content("only GET and HEAD\n", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
  http_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) { Handle(request, response); });
  http_->set_logger([this](const httplib::Request& request, const httplib::Response& response) { LogRequest(request, response); });

  int port = settings.port;
  if (port == 0) {
    port = http_->bind_to_any_port(settings.bind);
    if (port <= 0) {
      error = "cannot listen on " + settings.bind;
      return false;
    }
  } else if (!http_->bind_to_port(settings.bind, port)) {
    error = "cannot listen on " + settings.bind + " port " + std::to_string(port);
    return false;
  }
  port_ = port;
  url_ = std::string(tls ? "https" : "http") + "://" + HostForUrl(settings.bind) + ":" + std::to_string(port) + "/";
  return true;
}

bool ContentServer::Run() { return http_ && http_->listen_after_bind(); }

bool ContentServer::Running() const { return http_ && http_->is_running(); }

void ContentServer::Stop() {
  if (http_) http_->stop();
}

void ContentServer::Handle(const httplib::Request& request, httplib::Response& response) {
  if (request.path == kGroupsPath) return Controller(request, response, true);
  if (request.path == kEnablePath) return Controller(request, response, false);
  // The path arrives decoded: "%2e%2e" is ".." by now, and the folder refuses it.
  const std::optional<std::string> bytes =
      request.path.size() > 1 && request.path[0] == '/' ? folder_.Read(std::string_view(request.path).substr(1)) : std::nullopt;
  if (!bytes) {
    response.status = 404;
    response.set_content("no such file\n", "text/plain");
    return;
  }
  response.status = 200;
  response.set_content(*bytes, ContentTypeFor(request.path).c_str());
}

void ContentServer::Controller(const httplib::Request& request, httplib::Response& response, bool groups) {
  if (!request.has_param("unique_identifier") || request.get_param_value("unique_identifier").empty()) {
    response.status = 400;
    response.set_content("unique_identifier is missing\n", "text/plain");
    return;
  }
  const std::string id = request.get_param_value("unique_identifier");
  const ControllerAnswer answer = groups ? GroupAnswer(folder_, id) : EnableAnswer(folder_, id);
  response.status = answer.status;
  // The game takes the body as the answer: no line end after it.
  response.set_content(answer.status == 200 ? answer.body : answer.body + "\n", "text/plain; charset=utf-8");
}

void ContentServer::LogRequest(const httplib::Request& request, const httplib::Response& response) {
  const std::size_t bytes = request.method == "HEAD" ? 0 : response.body.size();
  std::lock_guard lock(logMutex_);
  log_ << request.method << ' ' << (request.target.empty() ? request.path : request.target) << ' ' << response.status << ' '
       << bytes << std::endl;
}

}  // namespace rescue::server
