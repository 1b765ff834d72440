#pragma once
// The command line of rescue-config-server:
//   rescue-config-server --content DIR [--bind ADDR] [--port N] [--tls-cert FILE --tls-key FILE]
//   rescue-config-server --check DIR [--identifier ID]...
//   rescue-config-server --export-static DIR OUT
#include <optional>
#include <string>
#include <vector>

namespace rescue::server {

struct ServerOptions {
  std::string content;  // the folder to serve
  std::string bind = "127.0.0.1";
  int port = 8080;  // 0: a free port picked by the system
  std::string tlsCert;
  std::string tlsKey;
  std::string check;  // the folder to check; set for the checker mode
  std::vector<std::string> identifiers;  // --identifier, repeatable
  std::string exportFrom;  // --export-static DIR OUT: the folder to export, and where to
  std::string exportTo;
  bool help = false;
};

// nullopt with `error` set when the line cannot be used.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);
const char* ServerUsage();

}  // namespace rescue::server
