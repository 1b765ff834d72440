#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace rescue::testing {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) { Begin(); }

LoopbackServer::LoopbackServer(const std::string& certificateFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str())), tls_(true) {
  Begin();
}

namespace {

// The reason phrase the status line carries, for counting the bytes of an answer.
std::string ReasonOf(const httplib::Response& response) {
  if (!response.reason.empty()) return response.reason;
  switch (response.status) {
    case 200: return "OK";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 404: return "Not Found";
    default: return "";
  }
}

}  // namespace

void LoopbackServer::Begin() {
  if (!server_->is_valid()) return;
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
  // One request per connection: a connection kept alive by the client would hold stop() for
  // the server's whole keep-alive time.
  server_->set_keep_alive_max_count(1);
  // Called once an answer has gone out, with the headers the server added to it.
  server_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
    if (request.path == "/__ready") return;
    std::size_t bytes = std::string("HTTP/1.1 ").size() + 3 + 1 + ReasonOf(response).size() + 2;
    for (const auto& [name, value] : response.headers) bytes += name.size() + 2 + value.size() + 2;
    bytes += 2 + response.body.size();
    std::lock_guard lock(mutex_);
    bytesSent_ += bytes;
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() on a server that has not reached its accept loop would leave it running, so wait
  // for a first answer.
  Set("/__ready", Body("ready"));
  std::unique_ptr<httplib::ClientImpl> probe;
  if (tls_) {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port_);
    client->enable_server_certificate_verification(false);
    probe = std::move(client);
  } else {
    probe = std::make_unique<httplib::ClientImpl>("127.0.0.1", port_);
  }
  probe->set_connection_timeout(10);
  auto ready = probe->Get("/__ready");
  ok_ = ready && ready->status == 200;
}

LoopbackServer::~LoopbackServer() {
  Release();  // a held answer would keep stop() from returning
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::Set(const std::string& path, Answer answer) {
  std::lock_guard lock(mutex_);
  answers_[path] = std::move(answer);
}

std::string LoopbackServer::LastHeader(const std::string& path, const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = lastHeaders_.find(path);
  if (it == lastHeaders_.end()) return {};
  auto h = it->second.find(name);
  return h == it->second.end() ? std::string() : h->second;
}

int LoopbackServer::NotModifiedCount() const {
  std::lock_guard lock(mutex_);
  return notModified_;
}

std::size_t LoopbackServer::BytesSent() const {
  std::lock_guard lock(mutex_);
  return bytesSent_;
}

int LoopbackServer::TotalHits() const {
  std::lock_guard lock(mutex_);
  return totalHits_;
}

int LoopbackServer::Hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

bool LoopbackServer::WaitForHits(const std::string& path, int n) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return hits_[path] >= n; });
}

void LoopbackServer::Release() {
  std::lock_guard lock(mutex_);
  released_ = true;
  changed_.notify_all();
}

std::string LoopbackServer::LastQueryValue(const std::string& path, const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = lastParams_.find(path);
  if (it == lastParams_.end()) return {};
  auto value = it->second.find(key);
  return value == it->second.end() ? std::string() : value->second;
}

void LoopbackServer::Serve(const httplib::Request& request, httplib::Response& response) {
  std::unique_lock lock(mutex_);
  ++hits_[request.path];
  lastParams_[request.path] = request.params;
  lastHeaders_[request.path] = request.headers;
  if (request.path != "/__ready") ++totalHits_;
  changed_.notify_all();
  auto it = answers_.find(request.path);
  if (it == answers_.end()) {
    response.status = 404;
    response.set_content("no such file", "text/plain");
    return;
  }
  const Answer answer = it->second;
  if (answer.hang) changed_.wait(lock, [this] { return released_; });
  if (!answer.redirect.empty()) {
    response.set_redirect(answer.redirect);
    return;
  }
  response.status = answer.status;
  if (answer.delivery == Delivery::Whole) {
    if (!answer.etag.empty()) response.set_header("ETag", answer.etag);
    if (!answer.lastModified.empty()) response.set_header("Last-Modified", answer.lastModified);
    const bool unchanged = request.has_header("If-None-Match")
                               ? !answer.etag.empty() && request.get_header_value("If-None-Match") == answer.etag
                               : request.has_header("If-Modified-Since") && !answer.lastModified.empty() &&
                                     request.get_header_value("If-Modified-Since") == answer.lastModified;
    if (answer.status == 200 && unchanged) {
      response.status = 304;
      ++notModified_;
      return;
    }
    response.set_content(answer.body, answer.contentType);
    return;
  }
  Deliver(answer, response);
}

void LoopbackServer::Deliver(const Answer& answer, httplib::Response& response) {
  const std::string body = answer.body.empty() ? std::string(" ") : answer.body;
  switch (answer.delivery) {
    case Delivery::Whole:
      break;
    case Delivery::HeadersThenStall:
      response.set_content_provider(body.size(), answer.contentType.c_str(),
                                    [this](std::size_t, std::size_t, httplib::DataSink&) {
                                      std::unique_lock lock(mutex_);
                                      changed_.wait(lock, [this] { return released_; });
                                      return false;
                                    });
      break;
    case Delivery::Truncated:
      response.set_content_provider(body.size() * 2, answer.contentType.c_str(),
                                    [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      if (offset >= body.size()) return false;  // cut off here
                                      return sink.write(body.data() + offset, body.size() - offset);
                                    });
      break;
    case Delivery::Repeated: {
      std::string chunk;
      while (chunk.size() < 64 * 1024 + body.size()) chunk += body;
      const std::size_t period = body.size();
      response.set_content_provider(answer.repeatedBytes, answer.contentType.c_str(),
                                    [chunk, period](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      const std::size_t start = offset % period;
                                      return sink.write(chunk.data() + start, std::min(length, chunk.size() - start));
                                    });
      break;
    }
  }
}

namespace {

// Self-signed for IP 127.0.0.1 with basicConstraints CA:TRUE, valid until 2126.
constexpr const char* kCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUN9+xSu562eonNL8tTboPOR/52r0wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMjIzNDQzNloYDzIxMjYxMTI4
MjM0NDM2WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAASdxUxo/abTEsxW1OCHR0Ey4JdYhhBepeVjV5xocx2NFrPLN9LN9oZ4
YaakIGPVIdpZDaLf7VUlhIaw7e6TUPsso2QwYjAdBgNVHQ4EFgQUJyWQ7rsSe3jt
S4rEzsBMurHC+dgwHwYDVR0jBBgwFoAUJyWQ7rsSe3jtS4rEzsBMurHC+dgwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IBaez4ykY+j4Qndz+FJURYS4hdCpGWeAs6sYbhhIH7DsAiEA/c5hYLtdiXCGkPD/
ojZhzw9wW1FGAoezGZpkCuGvUp4=
-----END CERTIFICATE-----
)";
constexpr const char* kKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgNM6f7XFKAL+cbe6l
QuRsEvAT9Mkmw5FDjNqlSvD+nRyhRANCAASdxUxo/abTEsxW1OCHR0Ey4JdYhhBe
peVjV5xocx2NFrPLN9LN9oZ4YaakIGPVIdpZDaLf7VUlhIaw7e6TUPss
-----END PRIVATE KEY-----
)";

}  // namespace

int ClosedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

TestCertificate::TestCertificate() {
  char pattern[] = "/tmp/rescue-tls-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return;
  folder_ = pattern;
  certificate_ = folder_ + "/cert.pem";
  key_ = folder_ + "/key.pem";
  std::ofstream(certificate_) << kCertificate;
  std::ofstream(key_) << kKey;
}

TestCertificate::~TestCertificate() {
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

}  // namespace rescue::testing
