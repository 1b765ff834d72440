/*
 * Gives server tests what they need around a server: scratch folders to serve, a content server on
 * a thread of its own, raw socket clients and small pictures. RunningServer listens first and
 * starts its thread only if that worked; stopping joins the thread before the log is read. The
 * clients send bytes exactly as given, so tests can also send requests an HTTP library would not
 * form. RawExchange does one request per connection and reads to the close, while ClientSocket
 * keeps its connection open, and SplitResponses cuts a stream of several answers apart.
 */
#include "tests/server/server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace rescue::testing {

ScratchFolder::ScratchFolder() {
  // mkdtemp writes the final name over the XXXXXX, so it needs this writable string. If it fails,
  // path_ stays empty and the destructor removes nothing.
  std::string pattern = (std::filesystem::temp_directory_path() / "rescue-server-test-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// Makes the missing parent folders and replaces an existing file. `relative` must not begin with a
// slash, because path_ / "/x" is just "/x", outside the scratch folder.
void ScratchFolder::Write(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ScratchFolder::WriteSparse(const std::string& relative, std::uintmax_t size) const {
  const std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  // Removing first matters when the name is a link made by Link(): opening it would empty and
  // resize the link's target instead.
  std::filesystem::remove(file);
  std::ofstream(file, std::ios::binary).close();
  std::filesystem::resize_file(file, size);  // ftruncate: the file grows by a hole
}

void ScratchFolder::Remove(const std::string& relative) const {
  std::error_code ec;
  std::filesystem::remove_all(path_ / relative, ec);
}

void ScratchFolder::Link(const std::string& relative, const std::filesystem::path& target) const {
  const std::filesystem::path link = path_ / relative;
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::create_symlink(target, link);
}

namespace {

rescue::server::ContentServer::Settings WithReadTimeout(int readTimeoutSeconds) {
  rescue::server::ContentServer::Settings settings;
  settings.port = 0;
  settings.idleTimeout = std::chrono::seconds(readTimeoutSeconds);
  return settings;
}

}  // namespace

RunningServer::RunningServer(const std::filesystem::path& folder, int readTimeoutSeconds)
    : RunningServer(folder, WithReadTimeout(readTimeoutSeconds)) {}

RunningServer::RunningServer(const std::filesystem::path& folder, const rescue::server::ContentServer::Settings& settings)
    : server_(std::make_unique<rescue::server::ContentServer>(rescue::server::ContentFolder(folder), log_)) {
  std::string error;
  // The thread starts only after a successful Listen. Otherwise thread_ stays unjoinable, and
  // StopAndTakeLog skips the stop and just returns the log.
  ok_ = server_->Listen(settings, error);
  if (ok_) thread_ = std::thread([this] { server_->Run(); });
}

RunningServer::~RunningServer() { StopAndTakeLog(); }

std::string RunningServer::StopAndTakeLog() {
  // After the join thread_ is no longer joinable, so a second call, such as the destructor's after
  // a test has taken the log, does not stop again. Joining first also means Run() no longer writes
  // while the log is read.
  if (thread_.joinable()) {
    server_->Stop();
    thread_.join();
  }
  return log_.str();
}

// Reads until the other side closes, so the request should ask for that, or the call lasts until
// the ten second guard. Without a connection or a complete header block the response comes back
// untouched.
RawResponse RawExchange(int port, const std::string& request) {
  RawResponse response;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return response;
  timeval guard{10, 0};  // a lost answer fails the test instead of hanging it
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return response;
  }
  std::size_t sent = 0;
  while (sent < request.size()) {
    // send may take only a part, hence the loop. MSG_NOSIGNAL turns a closed connection into an
    // error return; the default SIGPIPE would end the whole test program.
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::string raw;
  char buffer[8192];
  for (;;) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    raw.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  const std::size_t split = raw.find("\r\n\r\n");
  if (raw.rfind("HTTP/1.1 ", 0) != 0 || split == std::string::npos) return response;
  response.status = std::atoi(raw.c_str() + 9);
  response.headers = raw.substr(0, split);
  response.body = raw.substr(split + 4);
  return response;
}

RawResponse RawGet(int port, const std::string& method, const std::string& target) {
  return RawExchange(port, method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

RawResponse RawGetWith(int port, const std::string& target, const std::string& headerLines) {
  return RawExchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headerLines + "Connection: close\r\n\r\n");
}

std::string HeaderOf(const std::string& headers, const std::string& name) {
  // The leading line break keeps the name from matching inside a longer one, and the case must
  // match exactly. For the last header the search for its end gives npos, and substr then takes
  // the rest.
  const std::string key = "\r\n" + name + ": ";
  const std::size_t at = headers.find(key);
  if (at == std::string::npos) return "";
  const std::size_t from = at + key.size();
  return headers.substr(from, headers.find("\r\n", from) - from);
}

// `bodyless` holds the positions, from 0, of answers without a body despite their Content-Length:
// for a HEAD followed by a GET it is {0}. Without it the second answer would be taken for the
// first one's body.
std::vector<RawResponse> SplitResponses(const std::string& raw, const std::vector<std::size_t>& bodyless) {
  std::vector<RawResponse> answers;
  std::size_t at = 0;
  while (at < raw.size()) {
    const std::size_t split = raw.find("\r\n\r\n", at);
    if (raw.compare(at, 9, "HTTP/1.1 ") != 0 || split == std::string::npos) break;
    RawResponse answer;
    answer.status = std::atoi(raw.c_str() + at + 9);
    answer.headers = raw.substr(at, split - at);
    const bool noBody = answer.status == 304 ||
                        std::find(bodyless.begin(), bodyless.end(), answers.size()) != bodyless.end();
    const std::size_t length = noBody ? 0 : std::strtoull(HeaderOf(answer.headers, "Content-Length").c_str(), nullptr, 10);
    // An answer cut off in its body ends the loop, so only complete answers are returned.
    if (split + 4 + length > raw.size()) break;
    answer.body = raw.substr(split + 4, length);
    at = split + 4 + length;
    answers.push_back(std::move(answer));
  }
  return answers;
}

ClientSocket::ClientSocket(int port) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

ClientSocket::~ClientSocket() {
  if (fd_ >= 0) close(fd_);
}

bool ClientSocket::Send(const std::string& bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return fd_ >= 0;
}

std::string ClientSocket::ReadUntilClosed(double seconds) {
  std::string raw;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  char buffer[65536];
  while (fd_ >= 0) {
    // The time left is worked out anew for each round, so the limit covers the whole read and a
    // slow trickle of bytes cannot extend it.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    raw.append(buffer, static_cast<std::size_t>(n));
  }
  return raw;
}

// Reads nothing, so the bytes remain for ReadUntilClosed. A close by the other side also counts,
// since poll reports it as readable.
bool ClientSocket::AnswersWithin(double seconds) {
  pollfd p{fd_, POLLIN, 0};
  return fd_ >= 0 && poll(&p, 1, static_cast<int>(seconds * 1000)) > 0;
}

namespace {

void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::vector<std::uint8_t> Pixels(int w, int h) {
  // Three bytes a pixel, all in one red: 2 by 2 pixels make 12 bytes. The rows have no padding,
  // which is why PngPicture passes w * 3 as the row length.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t i = 0; i < px.size(); i += 3) px[i] = 200, px[i + 1] = 40, px[i + 2] = 40;
  return px;
}

}  // namespace

std::string PngPicture(int w, int h) {
  std::string out;
  const auto px = Pixels(w, h);
  stbi_write_png_to_func(Append, &out, w, h, 3, px.data(), w * 3);
  return out;
}

std::string JpegPicture(int w, int h) {
  std::string out;
  const auto px = Pixels(w, h);
  stbi_write_jpg_to_func(Append, &out, w, h, 3, px.data(), 80);
  return out;
}

}  // namespace rescue::testing
