// The configuration server's throughput on loopback: requests per second for a small document
// and for a 1 MB file, with 1 and with 16 clients at once, each client on a kept-alive
// connection of its own. The server runs in this process on a thread, its log thrown away.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>

#include "server/content_server.h"

namespace {

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The served folder and the server, made on first use and stopped at exit.
class BenchServer {
 public:
  BenchServer() : log_(&nullBuffer_) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rescue-server-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    std::ofstream(folder_ / "small.json") << R"({"AllEnabled": true, "TestMode": true})";
    std::ofstream big(folder_ / "one.bin", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 256; ++i) big << block;
    big.close();
    server_ = std::make_unique<rescue::server::ContentServer>(rescue::server::ContentFolder(folder_), log_);
    std::string error;
    if (server_->Listen({}, error)) thread_ = std::thread([this] { server_->Run(); });
  }
  ~BenchServer() {
    server_->Stop();
    if (thread_.joinable()) thread_.join();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  int port() const { return server_->port(); }

 private:
  NullBuffer nullBuffer_;
  std::ostream log_;
  std::filesystem::path folder_;
  std::unique_ptr<rescue::server::ContentServer> server_;
  std::thread thread_;
};

BenchServer& Server() {
  static BenchServer server;
  return server;
}

// One kept-alive connection that sends a GET and reads its answer by its Content-Length.
class KeptAliveClient {
 public:
  explicit KeptAliveClient(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd_);
      fd_ = -1;
    }
    const int yes = 1;
    if (fd_ >= 0) setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  }
  ~KeptAliveClient() {
    if (fd_ >= 0) close(fd_);
  }
  // The body's length, or -1 when no whole answer came.
  long Get(const std::string& target) {
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    if (fd_ < 0 || send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return -1;
    std::size_t headEnd;
    while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos)
      if (!ReadMore()) return -1;
    const std::size_t at = pending_.find("Content-Length: ");
    if (at == std::string::npos || at > headEnd) return -1;
    const std::size_t length = std::strtoul(pending_.c_str() + at + 16, nullptr, 10);
    while (pending_.size() < headEnd + 4 + length)
      if (!ReadMore()) return -1;
    pending_.erase(0, headEnd + 4 + length);
    return static_cast<long>(length);
  }

 private:
  bool ReadMore() {
    char buffer[65536];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  int fd_ = -1;
  std::string pending_;
};

// Arg 0: the small document; 1: the 1 MB file.
void BM_RequestsPerSecond(benchmark::State& state) {
  const std::string target = state.range(0) == 0 ? "/small.json" : "/one.bin";
  KeptAliveClient client(Server().port());
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const long length = client.Get(target);
    if (length < 0) {
      state.SkipWithError("no answer");
      break;
    }
    bytes += length;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RequestsPerSecond)->ArgName("one_mb")->Arg(0)->Arg(1)->Threads(1)->Threads(16)->UseRealTime();

}  // namespace
