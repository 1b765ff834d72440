/*
 * Carries a connection over TLS with OpenSSL on a non-blocking socket, and loads the server's
 * certificate and key. Each operation tries the OpenSSL call first; when that asks to read or
 * write, AwaitFor waits for the socket until the deadline and the same call is repeated.
 * `started_` records whether a close notice may be sent: the handshake sets it, and a fatal error
 * or a notice already sent clears it. Start must succeed before any reading or writing.
 */
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "server/http/transport.h"

namespace rescue::server::http {

namespace {

constexpr std::size_t kFileBlock = 64 * 1024;

class SslTransport final : public Transport {
 public:
  // If SSL_new fails the object still owns the socket: Start returns false and the destructor
  // closes it.
  SslTransport(int fd, SSL_CTX* context) : Transport(fd), ssl_(SSL_new(context)) {
    if (ssl_) SSL_set_fd(ssl_, fd_);
  }
  ~SslTransport() override {
    if (ssl_) {
      if (started_) SSL_shutdown(ssl_);  // one try: the close notice is a courtesy
      SSL_free(ssl_);
    }
    // SSL_set_fd leaves the descriptor with its caller, so SSL_free does not close it.
    close(fd_);
  }

  bool Start(Clock::time_point deadline) override {
    if (!ssl_) return false;
    for (;;) {
      // SSL_get_error also looks at the thread's error queue, so an old entry left there could
      // make a plain retry look fatal.
      ERR_clear_error();
      const int r = SSL_accept(ssl_);
      if (r == 1) {
        started_ = true;
        return true;
      }
      if (!AwaitFor(SSL_get_error(ssl_, r), deadline)) return false;
    }
  }

  ReadResult Read(char* into, std::size_t size, std::size_t& got, Clock::time_point deadline) override {
    for (;;) {
      ERR_clear_error();
      const int r = SSL_read(ssl_, into, static_cast<int>(std::min<std::size_t>(size, 1 << 30)));
      if (r > 0) {
        got = static_cast<std::size_t>(r);
        return ReadResult::kData;
      }
      const int error = SSL_get_error(ssl_, r);
      if (error == SSL_ERROR_ZERO_RETURN) return ReadResult::kClosed;
      // A wait that failed is told apart by the clock: past the deadline it is a timeout, before
      // it a failure. Other errors count as the client having gone.
      if (!AwaitFor(error, deadline)) {
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
          return Clock::now() >= deadline ? ReadResult::kTimedOut : ReadResult::kFailed;
        return ReadResult::kClosed;
      }
    }
  }

  bool Write(std::string_view bytes, std::chrono::milliseconds stall, bool) override {
    while (!bytes.empty()) {
      ERR_clear_error();
      const int r = SSL_write(ssl_, bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 30)));
      if (r > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(r));
        continue;
      }
      // The deadline starts afresh at each wait, so `stall` limits time without progress, not the
      // whole transfer.
      if (!AwaitFor(SSL_get_error(ssl_, r), Clock::now() + stall)) return false;
    }
    return true;
  }

  bool WriteFile(int file, std::uint64_t offset, std::uint64_t length, std::chrono::milliseconds stall) override {
    if (block_.empty()) block_.resize(kFileBlock);
    while (length > 0) {
      // Reads at an explicit offset, leaving the file position alone, so connections can share one
      // descriptor. A length of 100000 goes out as 65536 and then 34464 bytes; a file that ends
      // early gives 0 and fails.
      const ssize_t n = pread(file, block_.data(), std::min<std::uint64_t>(length, block_.size()), static_cast<off_t>(offset));
      if (n <= 0) return false;
      if (!Write(std::string_view(block_.data(), static_cast<std::size_t>(n)), stall, false)) return false;
      offset += static_cast<std::uint64_t>(n);
      length -= static_cast<std::uint64_t>(n);
    }
    return true;
  }

 protected:
  void EndWrites() override {
    if (started_) SSL_shutdown(ssl_);  // one try: the close notice is a courtesy
    // Keeps the destructor from sending a second notice.
    started_ = false;
  }

 private:
  // Waits for what OpenSSL asks for; false for any other error or when the deadline passes.
  bool AwaitFor(int error, Clock::time_point deadline) {
    if (error == SSL_ERROR_WANT_READ) return Await(false, deadline);
    if (error == SSL_ERROR_WANT_WRITE) return Await(true, deadline);
    started_ = false;  // a fatal error: no close notice may follow
    return false;
  }

  SSL* ssl_;
  bool started_ = false;
  std::vector<char> block_;
};

}  // namespace

std::unique_ptr<Transport> TlsTransport(int fd, SSL_CTX* context) { return std::make_unique<SslTransport>(fd, context); }

std::shared_ptr<SSL_CTX> MakeTlsContext(const std::string& certificateFile, const std::string& keyFile) {
  std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
  if (!context) return nullptr;
  SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
  // Partial writes let SSL_write return after a record, so Write sees progress and renews its
  // stall limit.
  SSL_CTX_set_mode(context.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (SSL_CTX_use_certificate_chain_file(context.get(), certificateFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context.get(), keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(context.get()) != 1) {
    // Leaves no errors queued for later OpenSSL calls on this thread.
    ERR_clear_error();
    return nullptr;
  }
  return context;
}

}  // namespace rescue::server::http
