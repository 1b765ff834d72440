// rescue-config-server beside nginx on the same machine and the same content: requests per
// second and the 99th-percentile latency of a small document (the demo mediation document) and
// of a 1 MB file, at 1, 16 and 128 clients at once, each on a kept-alive loopback connection of
// its own, plain http. Both servers run as processes of their own, as they are shipped:
// `rescue-config-server --content DIR --port 0`, and nginx through packaging/nginx/serve-local.sh
// DIR; each is found by its `listening on URL` line and stopped with SIGTERM at the end.
// RESCUE_SERVE_LOCAL names another script to run in serve-local.sh's place (a copy whose
// nginx.conf.in has more worker processes, say).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/kept_alive_client.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSmallTarget = "/AdsMediation/com.example.rescue.json";
constexpr const char* kLargeTarget = "/one_mb.bin";

// The demo content with a 1 MB file beside it, in a temporary folder removed at exit.
class BenchContent {
 public:
  BenchContent() {
    std::string pattern = (fs::temp_directory_path() / "rescue-serving-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    fs::copy(RESCUE_DEMO_CONTENT, folder_, fs::copy_options::recursive);
    std::ofstream big(folder_ / "one_mb.bin", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 256; ++i) big << block;
  }
  ~BenchContent() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
};

// A server process whose standard output is a pipe: its `listening on http://127.0.0.1:PORT/`
// line gives the port, and a thread reads the request lines that follow so that the server never
// waits on a full pipe. Stopped with SIGTERM, and waited for, when this goes.
class ServerProcess {
 public:
  ServerProcess(std::vector<std::string> arguments, std::vector<std::string> environment) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    readFd_ = out[0];
    if (pid_ > 0) port_ = ReadListeningPort();
    reader_ = std::thread([fd = readFd_] {
      char buffer[65536];
      while (read(fd, buffer, sizeof buffer) > 0) {
      }
    });
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    // The pipe ends once every process that held it (nginx's workers too) has gone.
    if (reader_.joinable()) reader_.join();
    if (readFd_ >= 0) close(readFd_);
  }
  // 0 when the server never said where it listens.
  int port() const { return port_; }

 private:
  // Reads up to the `listening on` line for plain http, within 30 s.
  int ReadListeningPort() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
      std::size_t lineEnd;
      while ((lineEnd = text.find('\n')) != std::string::npos) {
        const std::string line = text.substr(0, lineEnd);
        text.erase(0, lineEnd + 1);
        static const std::string kPrefix = "listening on http://127.0.0.1:";
        if (line.compare(0, kPrefix.size(), kPrefix) == 0) return std::atoi(line.c_str() + kPrefix.size());
      }
      pollfd ready{readFd_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      // One byte at a time, so that nothing past the line is taken from the reader thread.
      char byte;
      if (read(readFd_, &byte, 1) != 1) return 0;
      text += byte;
    }
    return 0;
  }

  pid_t pid_ = -1;
  int readFd_ = -1;
  int port_ = 0;
  std::thread reader_;
};

BenchContent& Content() {
  static BenchContent content;
  return content;
}

// Arg 0: rescue-config-server; 1: nginx. Started on first use, stopped at exit.
ServerProcess& Server(int which) {
  if (which == 0) {
    static ServerProcess server({RESCUE_SERVER_BINARY, "--content", Content().folder().string(), "--port", "0"}, {});
    return server;
  }
  const char* script = std::getenv("RESCUE_SERVE_LOCAL");
  static ServerProcess nginx({"/bin/bash", script != nullptr ? script : RESCUE_SERVE_LOCAL_SCRIPT, Content().folder().string()},
                             {std::string("RESCUE_CONFIG_SERVER=") + RESCUE_SERVER_BINARY});
  return nginx;
}

double Percentile(std::vector<double>& values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

// Args: the server (0 ours, 1 nginx), the file (0 small, 1 the 1 MB one), the clients. Each
// iteration every client sends its fixed number of requests one after another; the time is the
// wall time from all clients starting to the last answer.
void BM_Serving(benchmark::State& state) {
  const int port = Server(static_cast<int>(state.range(0))).port();
  const bool large = state.range(1) == 1;
  const auto clients = static_cast<std::size_t>(state.range(2));
  const std::string target = large ? kLargeTarget : kSmallTarget;
  const int requestsPerClient = large ? 40 : 500;
  if (port == 0) {
    state.SkipWithError("the server did not start");
    return;
  }
  std::vector<std::unique_ptr<rescue::bench::KeptAliveClient>> connections;
  for (std::size_t i = 0; i < clients; ++i) {
    connections.push_back(std::make_unique<rescue::bench::KeptAliveClient>(port));
    if (!connections.back()->connected() || connections.back()->Get(target) < 0) {
      state.SkipWithError("no answer on a new connection");
      return;
    }
  }

  std::vector<double> latencies;  // milliseconds, every request of every iteration
  std::int64_t bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    std::vector<std::vector<double>> perClient(clients);
    std::vector<std::int64_t> bytesPerClient(clients, 0);
    std::atomic<bool> failed = false;
    std::latch start(static_cast<std::ptrdiff_t>(clients) + 1);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < clients; ++i) {
      threads.emplace_back([&, i] {
        perClient[i].reserve(static_cast<std::size_t>(requestsPerClient));
        start.arrive_and_wait();
        for (int r = 0; r < requestsPerClient; ++r) {
          const auto sent = std::chrono::steady_clock::now();
          const long length = connections[i]->Get(target);
          const auto answered = std::chrono::steady_clock::now();
          if (length < 0) {
            failed = true;
            return;
          }
          bytesPerClient[i] += length;
          perClient[i].push_back(std::chrono::duration<double, std::milli>(answered - sent).count());
        }
      });
    }
    start.arrive_and_wait();
    const auto began = std::chrono::steady_clock::now();
    for (std::thread& thread : threads) thread.join();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (failed) {
      state.SkipWithError("a request got no whole answer");
      return;
    }
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    for (std::size_t i = 0; i < clients; ++i) {
      latencies.insert(latencies.end(), perClient[i].begin(), perClient[i].end());
      bytes += bytesPerClient[i];
    }
  }
  state.SetBytesProcessed(bytes);
  state.counters["requests_per_s"] = static_cast<double>(latencies.size()) / seconds;
  state.counters["p50_ms"] = Percentile(latencies, 0.50);
  state.counters["p99_ms"] = Percentile(latencies, 0.99);
}

void Cases(benchmark::internal::Benchmark* b) {
  // The two servers take turns, so that a change in the machine's load falls on both alike.
  for (int large : {0, 1})
    for (int clients : {1, 16, 128})
      for (int server : {0, 1}) b->Args({server, large, clients});
}
BENCHMARK(BM_Serving)
    ->ArgNames({"nginx", "one_mb", "clients"})
    ->Apply(Cases)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
