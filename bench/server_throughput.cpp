// The configuration server's throughput on loopback: requests per second for a small document
// and for a 1 MB file, with 1 and with 16 clients at once, each client on a kept-alive
// connection of its own. The server runs in this process on a thread, its log thrown away.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>

#include "bench/support/kept_alive_client.h"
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

// Arg 0: the small document; 1: the 1 MB file.
void BM_RequestsPerSecond(benchmark::State& state) {
  const std::string target = state.range(0) == 0 ? "/small.json" : "/one.bin";
  rescue::bench::KeptAliveClient client(Server().port());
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
