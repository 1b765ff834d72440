// rescue-config-server: serves a content folder to the game, checks one (--check), or exports
// one for a static web host (--export-static).
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "server/check/checker.h"
#include "server/content_server.h"
#include "server/server_options.h"
#include "server/static_export.h"

namespace {

using namespace rescue::server;

// SIGINT and SIGTERM only write a byte to this pipe; a thread of ours reads it and stops the
// server as ordinary code. Whichever thread the signal lands on, the handler is safe.
int gStopPipe[2] = {-1, -1};

void OnStopSignal(int) {
  const char byte = 's';
  [[maybe_unused]] const ssize_t n = write(gStopPipe[1], &byte, 1);
}

// Each connection takes a socket and, while it answers, a file or two: the usual soft limit of
// 1024 descriptors would run out before the server's cap on connections is reached.
void AllowEveryDescriptorPermitted() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

int Serve(const ServerOptions& o) {
  if (pipe(gStopPipe) != 0) {
    std::cerr << "rescue-config-server: cannot set up the stop signals\n";
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a client that hangs up is the server's business, not a reason to end
  AllowEveryDescriptorPermitted();

  ContentServer server(ContentFolder(o.content), std::cout);
  ContentServer::Settings settings;
  settings.bind = o.bind;
  settings.port = o.port;
  settings.tlsCert = o.tlsCert;
  settings.tlsKey = o.tlsKey;
  std::string error;
  if (!server.Listen(settings, error)) {
    std::cerr << "rescue-config-server: " << error << " (" << o.content << ")\n";
    return 1;
  }
  std::atomic<bool> served{false};
  std::thread stopper([&server, &served] {
    char byte = 0;
    while (read(gStopPipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
    // A signal that comes before serving has begun must still stop it once it has.
    while (!served) {
      if (server.Running()) {
        server.Stop();
        break;
      }
      std::this_thread::yield();
    }
  });
  std::cout << "listening on " << server.url() << std::endl;
  const bool ok = server.Run();
  served = true;
  OnStopSignal(0);  // ends the stopper if no signal came
  stopper.join();
  std::cout << "stopped" << std::endl;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto options = ParseServerOptions(args, error);
  if (!options) {
    std::cerr << "rescue-config-server: " << error << "\n" << ServerUsage();
    return 2;
  }
  if (options->help) {
    std::cout << ServerUsage();
    return 0;
  }
  if (!options->check.empty()) return RunCheck(options->check, options->identifiers, std::cout);
  if (!options->exportFrom.empty()) return RunStaticExport(options->exportFrom, options->exportTo, std::cout, std::cerr);
  return Serve(*options);
}
