/*
 * Moves a connection's bytes through a non-blocking socket: each transfer tries the system call
 * first and waits in Await only when the call would block, then tries again. A read hands Await
 * one fixed deadline, while a write sets a new one from `stall` at each wait, so a slow client
 * that keeps taking bytes is not cut off. Linger ends a connection with the same wait, draining
 * input after the writing side is shut.
 */
#include "server/http/transport.h"

#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace rescue::server::http {

namespace {

// Files go out in blocks of this size, so an answer never holds more than one block in memory.
constexpr std::size_t kFileBlock = 64 * 1024;

class SocketTransport final : public Transport {
 public:
  explicit SocketTransport(int fd) : Transport(fd) {}
  ~SocketTransport() override { close(fd_); }

  bool Start(Clock::time_point) override { return true; }

  ReadResult Read(char* into, std::size_t size, std::size_t& got, Clock::time_point deadline) override {
    for (;;) {
      const ssize_t n = recv(fd_, into, size, 0);
      if (n > 0) {
        got = static_cast<std::size_t>(n);
        return ReadResult::kData;
      }
      if (n == 0) return ReadResult::kClosed;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return ReadResult::kFailed;
      if (!Await(false, deadline)) return Clock::now() >= deadline ? ReadResult::kTimedOut : ReadResult::kFailed;
    }
  }

  bool Write(std::string_view bytes, std::chrono::milliseconds stall, bool more) override {
    while (!bytes.empty()) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of SIGPIPE.
      // MSG_MORE lets the kernel hold back a partial segment, so that what follows can share it.
      const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | (more ? MSG_MORE : 0));
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
      if (!Await(true, Clock::now() + stall)) return false;
    }
    return true;
  }

  bool WriteFile(int file, std::uint64_t offset, std::uint64_t length, std::chrono::milliseconds stall) override {
    auto at = static_cast<off_t>(offset);
    std::uint64_t left = length;
    while (left > 0) {
      // sendfile advances `at` itself, so only `left` is counted here; one call asks for at most
      // 16 * 64 KiB, which is 1 MiB.
      const ssize_t n = sendfile(fd_, file, &at, std::min<std::uint64_t>(left, 16 * kFileBlock));
      if (n > 0) {
        left -= static_cast<std::uint64_t>(n);
        continue;
      }
      if (n == 0) return false;  // the file got shorter than it was when opened
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      if (!Await(true, Clock::now() + stall)) return false;
    }
    return true;
  }
};

}  // namespace

Transport::~Transport() = default;

bool Transport::Await(bool forWriting, Clock::time_point deadline) const {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd_, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
    // The cast above drops a fraction of a millisecond, and the added one makes up for it, so a
    // poll that times out does not end just short of the deadline. With 90 s left the first poll
    // runs 60 s and the loop polls again for the rest.
    const int n = poll(&p, 1, static_cast<int>(std::min<long long>(left + 1, 60000)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) continue;  // the deadline is checked again above
    // A hang-up or error is for the next read or write to find.
    return true;
  }
}

void Transport::Linger(Clock::time_point deadline) {
  EndWrites();
  shutdown(fd_, SHUT_WR);
  char drop[16 * 1024];
  std::size_t dropped = 0;
  // Await sees the deadline only once recv has nothing to give, so this limit is what ends the
  // loop for a client that keeps sending without a pause.
  while (dropped < 1024 * 1024) {
    const ssize_t n = recv(fd_, drop, sizeof drop, 0);
    if (n > 0) {
      dropped += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return;
    if (errno != EINTR && !Await(false, deadline)) return;
  }
}

std::unique_ptr<Transport> PlainTransport(int fd) { return std::make_unique<SocketTransport>(fd); }

}  // namespace rescue::server::http
