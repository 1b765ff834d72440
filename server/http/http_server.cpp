/*
 * Accepts connections on the thread that calls Run() and serves each on a thread of its own. Admit
 * registers a connection in `live_` and starts Serve, which sets up the transport and loops in
 * ServeRequests: read a head, parse it, call the handler, send the answer, report it. A finishing
 * thread puts its id in `ended_` and wakes the accepting loop, where Reap joins it. `liveMutex_`
 * guards `live_`, `ended_` and `nextId_`; an eventfd carries wake-ups from other threads into
 * poll. Listen must succeed before Run, and Run must have returned before the server is destroyed.
 */
#include "server/http/http_server.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>

#include "server/http/http_date.h"
#include "server/http/transport.h"

namespace rescue::server::http {

namespace {

// A request head longer than this is refused; the server's own paths are short.
constexpr std::size_t kMaxHead = 64 * 1024;
// How long a closing connection waits for its client to close too (see Transport::Linger).
constexpr std::chrono::seconds kLinger{2};
// A file this small goes out in one write with its head.
constexpr std::uint64_t kInlineFile = 16 * 1024;

// Written out in full so that refusing a connection takes a single send; Content-Length must
// follow the text, which is 20 characters and a newline, so 21.
const char kBusy[] =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 21\r\nConnection: close\r\n\r\n"
    "too many connections\n";

// An unread body would be taken for the next request on a kept connection, which is why the caller
// closes after such a request.
bool AnnouncesBody(const HttpRequest& request) {
  if (request.Header("Transfer-Encoding")) return true;
  const auto length = request.Header("Content-Length");
  return length && *length != "0";
}

// The method and target of a head that never completed, for the log.
HttpRequest PartialRequest(const std::string& pending) {
  HttpRequest request;
  const std::size_t lineEnd = pending.find('\n');
  // The status is ignored: only the fields ParseHead filled before it stopped are wanted.
  if (lineEnd != std::string::npos) ParseHead(std::string_view(pending).substr(0, lineEnd + 1), request);
  return request;
}

}  // namespace

HttpServer::HttpServer(Handler handler, Answered answered) : handler_(std::move(handler)), answered_(std::move(answered)) {}

HttpServer::~HttpServer() {
  Stop();
  if (listenFd_ >= 0) close(listenFd_);
  if (wakeFd_ >= 0) close(wakeFd_);
}

bool HttpServer::Listen(const Settings& settings, std::string& error) {
  settings_ = settings;
  if (!settings.tlsCert.empty()) {
    tls_ = MakeTlsContext(settings.tlsCert, settings.tlsKey);
    if (!tls_) {
      error = "cannot use the certificate " + settings.tlsCert + " with the key " + settings.tlsKey;
      return false;
    }
  }
  // The port is named in errors only when one was asked for; 0 lets the system choose.
  const std::string where = settings.port == 0 ? settings.bind : settings.bind + " port " + std::to_string(settings.port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(settings.port);
  if (getaddrinfo(settings.bind.empty() ? nullptr : settings.bind.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    error = "cannot listen on " + where;
    return false;
  }
  // The first address that can be bound wins, and the loop ends there; a socket that fails is
  // closed before the next is tried.
  for (addrinfo* a = found; a && listenFd_ < 0; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0) {
      listenFd_ = fd;
    } else {
      close(fd);
    }
  }
  freeaddrinfo(found);
  if (listenFd_ < 0) {
    error = "cannot listen on " + where;
    return false;
  }
  // Reads back the real port, which differs from the setting when that was 0.
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                      : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) {
    error = "cannot listen on " + where;
    return false;
  }
  return true;
}

bool HttpServer::Run() {
  if (listenFd_ < 0 || wakeFd_ < 0) return false;
  running_ = true;
  // poll is level-triggered and the eventfd keeps its count, so a Stop() between the loop's test
  // and poll still wakes it.
  pollfd watched[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  bool ok = true;
  // Out of descriptors, the waiting connections are left in the queue for a moment rather
  // than polled for in a busy loop.
  Clock::time_point acceptAgain{};
  while (!stopping_) {
    const bool pausing = Clock::now() < acceptAgain;
    // poll skips a negative descriptor, so during a pause only the eventfd or the 100 ms timeout
    // ends the wait.
    watched[0].fd = pausing ? -1 : listenFd_;
    if (poll(watched, 2, pausing ? 100 : -1) < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (watched[1].revents) {
      // One read resets the counter to zero, however many wakes were added to it.
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = read(wakeFd_, &count, sizeof count);
      Reap();
    }
    if (pausing || !(watched[0].revents & POLLIN) || stopping_) continue;
    // Takes all the waiting connections; the listening socket is non-blocking, so an empty queue
    // ends the loop with EAGAIN.
    for (;;) {
      const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
          acceptAgain = Clock::now() + std::chrono::milliseconds(100);
        break;  // or EAGAIN, or a connection that went away before it was taken
      }
      Admit(fd);
    }
  }
  close(listenFd_);
  listenFd_ = -1;
  // Every connection ends now: their waits on the clients return at once.
  {
    // Nothing is accepted any more, so this reaches each open connection. The lock keeps a thread
    // from closing its descriptor, and the number from being reused, between the test and the
    // shutdown.
    std::lock_guard lock(liveMutex_);
    for (auto& [id, live] : live_)
      if (live.fd >= 0) shutdown(live.fd, SHUT_RDWR);
  }
  // Threads are moved out under the lock but joined without it: an ending thread needs the same
  // lock in Serve, and joining while holding it would deadlock. The map entries stay until all are
  // joined, since Serve still looks its own up.
  for (;;) {
    std::thread thread;
    {
      std::lock_guard lock(liveMutex_);
      auto it = std::find_if(live_.begin(), live_.end(), [](auto& entry) { return entry.second.thread.joinable(); });
      if (it == live_.end()) break;
      thread = std::move(it->second.thread);
    }
    thread.join();
  }
  {
    std::lock_guard lock(liveMutex_);
    live_.clear();
    ended_.clear();
  }
  running_ = false;
  return ok;
}

void HttpServer::Stop() {
  // The flag is set before the wake, so the loop sees it when poll returns.
  stopping_ = true;
  Wake();
}

void HttpServer::Wake() {
  if (wakeFd_ < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
}

void HttpServer::Reap() {
  std::vector<std::thread> finished;
  {
    std::lock_guard lock(liveMutex_);
    for (const std::uint64_t id : ended_) {
      auto it = live_.find(id);
      if (it == live_.end()) continue;
      finished.push_back(std::move(it->second.thread));
      live_.erase(it);
    }
    ended_.clear();
  }
  // Joined outside the lock, because a thread listed in `ended_` may still be closing its socket
  // and others should not wait for that.
  for (std::thread& thread : finished)
    if (thread.joinable()) thread.join();
}

void HttpServer::Admit(int fd) {
  const int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  // Finished connections are removed first so that they do not count towards the limit.
  Reap();
  // Held until the thread is stored: a connection that ends at once waits for this lock in Serve,
  // so Reap cannot find its entry half filled.
  std::lock_guard lock(liveMutex_);
  if (live_.size() >= settings_.maxConnections) {
    // One try to tell the client, without waiting on it: the accepting loop never blocks.
    [[maybe_unused]] const ssize_t n = send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    shutdown(fd, SHUT_WR);
    close(fd);
    return;
  }
  const std::uint64_t id = nextId_++;
  Live& live = live_[id];
  live.fd = fd;
  try {
    live.thread = std::thread([this, id, fd] { Serve(id, fd); });
  } catch (const std::system_error&) {
    // No thread was started, so nothing else will remove the entry or close the socket.
    live_.erase(id);
    close(fd);
  }
}

void HttpServer::Serve(std::uint64_t id, int fd) {
  // A client that hangs up makes writes fail with EPIPE; the signal it would raise is kept
  // from this thread (OpenSSL writes without MSG_NOSIGNAL).
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  {
    // The transport is declared before the lock, so at the end of the block the lock is released
    // first and the socket closed after it, when the entry already says -1. The handshake gets the
    // same time limit as a request head.
    std::unique_ptr<Transport> transport = tls_ ? TlsTransport(fd, tls_.get()) : PlainTransport(fd);
    if (!stopping_ && transport->Start(Clock::now() + settings_.headerDeadline)) ServeRequests(*transport);
    std::lock_guard lock(liveMutex_);
    live_[id].fd = -1;  // closed below, and never shut down again by Stop() once it may be reused
    ended_.push_back(id);
  }
  Wake();
}

void HttpServer::ServeRequests(Transport& transport) {
  // Bytes received but not yet parsed; those past the current head are the start of a pipelined
  // request and stay for the next round.
  std::string pending;
  char block[16 * 1024];
  auto readMore = [&](Clock::time_point deadline) {
    std::size_t got = 0;
    const ReadResult result = transport.Read(block, sizeof block, got, deadline);
    if (result == ReadResult::kData) pending.append(block, got);
    return result;
  };
  while (!stopping_) {
    // Between requests, silence or a close by the client ends the connection without an answer.
    if (pending.empty() && readMore(Clock::now() + settings_.idleTimeout) != ReadResult::kData) return;
    // Fixed once per request, so a slow trickle cannot extend it. With the defaults, a client
    // sending a byte every 4 s is cut off at 10 s, and one that falls silent after 5 s.
    const Clock::time_point headDeadline = Clock::now() + settings_.headerDeadline;
    std::optional<std::size_t> end;
    int refused = 0;
    while (!(end = HeadEnd(pending))) {
      // Tested only while the head is incomplete, after reads of up to 16 KiB, so `pending` can
      // pass the limit by at most one block.
      if (pending.size() > kMaxHead) {
        refused = 431;
        break;
      }
      const ReadResult result = readMore(std::min(headDeadline, Clock::now() + settings_.idleTimeout));
      if (result == ReadResult::kTimedOut) {
        refused = 408;
        break;
      }
      if (result != ReadResult::kData) return;
    }
    HttpRequest request;
    HttpResponse response;
    if (refused) {
      request = PartialRequest(pending);
      response = TextResponse(refused, "text/plain", refused == 408 ? "request headers took too long\n" : "request headers too large\n");
      response.close = true;
    } else {
      const int status = ParseHead(std::string_view(pending).substr(0, *end), request);
      // ParseHead has copied what it needs, so the bytes can go.
      pending.erase(0, *end);
      if (status != 0) {
        response = TextResponse(status, "text/plain", status == 505 ? "only HTTP/1.0 and HTTP/1.1\n" : "bad request\n");
        response.close = true;
      } else {
        response = handler_(request);
        if (!request.KeepAlive() || AnnouncesBody(request)) response.close = true;
        if (request.method == "HEAD") response.bodyless = true;
      }
    }
    if (stopping_) response.close = true;
    // HTTP/1.0 closes by default, so the client must be told that the connection stays open.
    if (request.version == "HTTP/1.0" && !response.close) response.Set("Connection", "keep-alive");
    std::uint64_t bodyBytes = 0;
    const bool sent = Send(transport, request, response, bodyBytes);
    // Also called when sending failed; the body count is then 0, as Send sets it only after the
    // whole body went out.
    answered_(request, response.status, bodyBytes);
    if (!sent) return;
    if (response.close) {
      transport.Linger(Clock::now() + kLinger);
      return;
    }
  }
}

bool HttpServer::Send(Transport& transport, const HttpRequest&, HttpResponse& response, std::uint64_t& bodyBytes) {
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonPhrase(response.status) + "\r\n";
  head += "Date: " + FormatHttpDate(std::time(nullptr)) + "\r\n";
  for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
  const bool noBody = response.status == 304;
  if (!noBody) head += "Content-Length: " + std::to_string(response.BodyLength()) + "\r\n";
  if (response.close) head += "Connection: close\r\n";
  head += "\r\n";
  const auto stall = settings_.idleTimeout;
  // Content-Length is already in the head here, so an answer to HEAD still tells the size of the
  // body it leaves out.
  if (noBody || response.bodyless || response.BodyLength() == 0) return transport.Write(head, stall, false);
  if (!response.file) {
    head += response.text;
    if (!transport.Write(head, stall, false)) return false;
  } else if (response.fileLength <= kInlineFile) {
    // The file bytes are read in right behind the head. A short read returns false before anything
    // is sent, and the caller drops the connection; for a larger file the head has already
    // promised the length, so a failure there can only end the connection.
    const std::size_t at = head.size();
    head.resize(at + response.fileLength);
    const ssize_t n = pread(response.file->fd(), head.data() + at, response.fileLength, static_cast<off_t>(response.fileOffset));
    if (n != static_cast<ssize_t>(response.fileLength) || !transport.Write(head, stall, false)) return false;
  } else if (!transport.Write(head, stall, true) ||
             !transport.WriteFile(response.file->fd(), response.fileOffset, response.fileLength, stall)) {
    return false;
  }
  bodyBytes = response.BodyLength();
  return true;
}

}  // namespace rescue::server::http
