#pragma once
// A connection's byte stream, plain TCP or TLS over it, with every wait bounded: reads wait until
// a deadline, writes until no progress has been made for a while. The socket is non-blocking and
// owned by the transport; Shutdown() from another thread ends every wait at once (it is how the
// server stops connections that are waiting on their clients).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

using SSL_CTX = struct ssl_ctx_st;

namespace rescue::server::http {

using Clock = std::chrono::steady_clock;

enum class ReadResult { kData, kClosed, kTimedOut, kFailed };

class Transport {
 public:
  virtual ~Transport();
  // Completes the TLS handshake, if any, before `deadline`.
  virtual bool Start(Clock::time_point deadline) = 0;
  // Up to `size` bytes into `into`; `got` is set on kData.
  virtual ReadResult Read(char* into, std::size_t size, std::size_t& got, Clock::time_point deadline) = 0;
  // All of `bytes`; false when the client went away or stalled for `stall`. `more` says that
  // more of the same answer follows at once.
  virtual bool Write(std::string_view bytes, std::chrono::milliseconds stall, bool more) = 0;
  // `length` bytes of the open file `fd` from `offset`, in blocks.
  virtual bool WriteFile(int fd, std::uint64_t offset, std::uint64_t length, std::chrono::milliseconds stall) = 0;

  // Ends an answered connection without losing the answer: says no more will be written, then
  // reads and drops what the client still sends, until it closes too or `deadline` passes.
  // Closing with unread bytes would reset the connection, and a reset can destroy an answer
  // the client has not read yet (a 408, or the last of its pipelined requests).
  void Linger(Clock::time_point deadline);

  int socket() const { return fd_; }

 protected:
  explicit Transport(int fd) : fd_(fd) {}
  // Ends the writing side above TCP (the TLS close notice); nothing more is written after it.
  virtual void EndWrites() {}
  // Waits until the socket can be read (or written) or the deadline passes.
  bool Await(bool forWriting, Clock::time_point deadline) const;

  int fd_;
};

// Takes ownership of the connected socket `fd`.
std::unique_ptr<Transport> PlainTransport(int fd);
// As above, speaking TLS with the certificate of `context` (which must outlive the transport).
std::unique_ptr<Transport> TlsTransport(int fd, SSL_CTX* context);

// The certificate and key an HTTPS server answers with; null when they cannot be used.
std::shared_ptr<SSL_CTX> MakeTlsContext(const std::string& certificateFile, const std::string& keyFile);

}  // namespace rescue::server::http
