#pragma once
// One kept-alive loopback HTTP/1.1 connection for the serving benchmarks: sends a GET and reads
// its whole answer by its Content-Length, the body counted and thrown away. An answer that says
// `Connection: close` (nginx's after 1,000 requests on one connection) is followed by a new
// connection, as a browser or the game would open. Owned and used by one thread at a time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace rescue::bench {

class KeptAliveClient {
 public:
  explicit KeptAliveClient(int port) : port_(port) { Connect(); }
  ~KeptAliveClient() {
    if (fd_ >= 0) close(fd_);
  }
  KeptAliveClient(const KeptAliveClient&) = delete;
  KeptAliveClient& operator=(const KeptAliveClient&) = delete;

  bool connected() const { return fd_ >= 0; }

  // The body's length, or -1 when no whole 200 answer came.
  long Get(const std::string& target) {
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    if (fd_ < 0 || send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return -1;
    std::size_t headEnd;
    while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos)
      if (!ReadMore()) return -1;
    if (pending_.compare(0, 12, "HTTP/1.1 200") != 0) return -1;
    const long length = ContentLength(headEnd);
    if (length < 0) return -1;
    const bool closing = HeadSays("\r\nconnection: close", headEnd);
    // What came with the head is taken from the pending bytes; the rest is read past.
    pending_.erase(0, headEnd + 4);
    std::size_t left = static_cast<std::size_t>(length);
    const std::size_t already = std::min(left, pending_.size());
    pending_.erase(0, already);
    left -= already;
    char buffer[65536];
    while (left > 0) {
      const ssize_t n = recv(fd_, buffer, std::min(left, sizeof buffer), 0);
      if (n <= 0) return -1;
      left -= static_cast<std::size_t>(n);
    }
    if (closing) {
      close(fd_);
      pending_.clear();
      Connect();
    }
    return length;
  }

 private:
  void Connect() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd_);
      fd_ = -1;
    }
    const int yes = 1;
    if (fd_ >= 0) setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  }
  // The Content-Length of the head ending at headEnd, whatever the case of its name.
  long ContentLength(std::size_t headEnd) const {
    static constexpr char kName[] = "\r\ncontent-length:";
    const std::size_t nameLength = sizeof kName - 1;
    for (std::size_t at = 0; at + nameLength <= headEnd; ++at) {
      if (strncasecmp(pending_.c_str() + at, kName, nameLength) == 0)
        return std::strtol(pending_.c_str() + at + nameLength, nullptr, 10);
    }
    return -1;
  }
  // Whether the head ending at headEnd has a line beginning with `line` (a "\r\n" and the
  // header's name in lower case), whatever the case.
  bool HeadSays(const char* line, std::size_t headEnd) const {
    const std::size_t lineLength = std::strlen(line);
    for (std::size_t at = 0; at + lineLength <= headEnd + 2; ++at)
      if (strncasecmp(pending_.c_str() + at, line, lineLength) == 0) return true;
    return false;
  }
  bool ReadMore() {
    char buffer[65536];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  int port_;
  int fd_ = -1;
  std::string pending_;
};

}  // namespace rescue::bench
