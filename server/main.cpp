// rescue-config-server: serves a content folder to the game, or checks one (--check).
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "server/check/checker.h"
#include "server/content_server.h"
#include "server/server_options.h"

namespace {

using namespace rescue::server;

int Serve(const ServerOptions& o) {
  // SIGINT and SIGTERM are taken by one waiting thread rather than a handler, so that stopping
  // the server runs as ordinary code. Blocked before any thread starts, so all inherit it.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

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
  std::thread stopper([&server, &stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
  });
  std::cout << "listening on " << server.url() << std::endl;
  const bool served = server.Run();
  pthread_kill(stopper.native_handle(), SIGTERM);  // wakes the waiting thread if no signal came
  stopper.join();
  std::cout << "stopped" << std::endl;
  return served ? 0 : 1;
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
  return Serve(*options);
}
