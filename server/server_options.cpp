#include "server/server_options.h"

#include <charconv>

namespace rescue::server {

const char* ServerUsage() {
  return "usage: rescue-config-server --content DIR [--bind ADDR] [--port N] [--tls-cert FILE --tls-key FILE]\n"
         "       rescue-config-server --check DIR [--identifier ID]...\n"
         "       rescue-config-server --export-static DIR OUT\n";
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
  ServerOptions o;
  bool servingOption = false;  // one that only serving uses
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--content") {
      if (!value(o.content)) return std::nullopt;
    } else if (a == "--check") {
      if (!value(o.check)) return std::nullopt;
    } else if (a == "--export-static") {
      if (!value(o.exportFrom) || !value(o.exportTo)) return std::nullopt;
    } else if (a == "--bind") {
      if (!value(o.bind)) return std::nullopt;
      servingOption = true;
    } else if (a == "--tls-cert") {
      if (!value(o.tlsCert)) return std::nullopt;
      servingOption = true;
    } else if (a == "--tls-key") {
      if (!value(o.tlsKey)) return std::nullopt;
      servingOption = true;
    } else if (a == "--identifier") {
      std::string id;
      if (!value(id)) return std::nullopt;
      o.identifiers.push_back(id);
    } else if (a == "--port") {
      std::string text;
      if (!value(text)) return std::nullopt;
      int port = -1;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
      if (ec != std::errc{} || end != text.data() + text.size() || port < 0 || port > 65535) {
        error = "--port needs a number from 0 to 65535, not " + text;
        return std::nullopt;
      }
      o.port = port;
      servingOption = true;
    } else {
      error = "unknown argument " + a;
      return std::nullopt;
    }
  }
  if (o.help) return o;
  if (!o.check.empty() + !o.content.empty() + !o.exportFrom.empty() != 1) {
    error = "give either --content DIR (serve), --check DIR (check) or --export-static DIR OUT (export)";
    return std::nullopt;
  }
  if (!o.exportFrom.empty() && (servingOption || !o.identifiers.empty())) {
    error = "--export-static takes no other option";
    return std::nullopt;
  }
  if (o.tlsCert.empty() != o.tlsKey.empty()) {
    error = "--tls-cert and --tls-key go together";
    return std::nullopt;
  }
  if (!o.check.empty() && servingOption) {
    error = "--check takes only --identifier";
    return std::nullopt;
  }
  if (!o.content.empty() && !o.identifiers.empty()) {
    error = "--identifier goes with --check";
    return std::nullopt;
  }
  return o;
}

}  // namespace rescue::server
